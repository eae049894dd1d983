// The leaping attacks: leap speed, the golem's zones, repeated leaps with rings, the jump's free
// direction, its ring scale and its late body hit.

#include <gtest/gtest.h>

#include <cmath>

#include "AttackStateTestSupport.h"
#include "combat/monsters/JumpAttackStates.h"
#include "framework/GameLayers.h"

namespace {

using attacktest::AttackStateTest;
using engine::Vector3;

/// Degrees from +z toward +x of a ground direction, 0..360.
float Heading(Vector3 d)
{
    // The arguments are x first and z second, which puts 0 at +z and 90 at +x.
    float a = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    // A direction to -x comes out as -90 and becomes 270. The small margin keeps a rounding error
    // just below 0 from turning into almost 360, which would fail the comparison with 0.
    return a < -0.01f ? a + 360.0f : a;
}

// The tests enter the attack state, set the clip time by hand and call OnFixedUpdate themselves,
// then look at which weapons are flying. Each case switches off its monster, and its shots where
// it fired any, so that the next one starts with none.
class JumpTest : public AttackStateTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the weapons are registered with what it builds.
        AttackStateTest::SetUp();
        Weapons({eWeapon::GruntSkill, eWeapon::GruntSkill2, eWeapon::BulletRedOBJ, eWeapon::BlueStone, eWeapon::Sword});
    }
};

TEST_F(JumpTest, TheLeapSpeedIsTheDistanceShortOfTheHeroClamped)
{
    // The leap stops 3 short of the hero, so 10 gives 7. A distance of 2 would give -1 and is
    // raised to 1, and 200 would give 197 and is held at 100.
    for (const auto& [len, speed] : {std::pair{2.0f, 1.0f}, std::pair{200.0f, 100.0f}, std::pair{10.0f, 7.0f}}) {
        MonsterActor& monster = Mob({});
        auto& jump = Install<AttackJumpAction>(monster, eAction::Attck, 0.1f, 0.5f, eAction::Idle, 3.0f, 0.6f, 0.7f, 1.0f);
        main->transform().setPosition({0.0f, 0.0f, len});
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        EXPECT_FLOAT_EQ(jump.leap.JumpSpeed, speed) << len;
        // Matters most at distance 2, where the negative difference must not turn the leap around.
        EXPECT_GT(jump.leap.vDirection.z, 0.99f) << "toward the hero, not backwards";
        monster.gameObject().setActive(false);
    }
}

TEST_F(JumpTest, TheIronGolemPlacesNineZonesTwoOfThemNineBehindAndTheyGoOff)
{
    MonsterActor& monster = Mob({});
    monster.m_eMonster = eMonster::IronGolemBoss;
    auto& jump = Install<AttackJumpAction>(monster, eAction::Attck, 0.1f, 0.5f, eAction::Idle, 3.0f, 0.6f, 0.7f, 1.0f);
    main->transform().setPosition({0.0f, 0.0f, 10.0f});
    monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
    // The clip time lies between the 0.6 and 0.7 given to the action. The step is then repeated at
    // the same time to show that one entry places its zones only once.
    At(monster, 0.65f);
    jump.OnFixedUpdate(eAction::Attck);
    jump.OnFixedUpdate(eAction::Attck);
    const auto zones = Flying(eWeapon::GruntSkill2);
    ASSERT_EQ(zones.size(), 9u) << "one strike per entry";
    int behind = 0;
    int ahead = 0;
    for (const WeaponActor* zone : zones) {
        const Vector3 at = zone->transform().position();
        behind += std::fabs(at.z + 9.0f) < 1e-3f && std::fabs(at.x) < 1e-3f ? 1 : 0;
        ahead += std::fabs(at.z - 1.5f) < 1e-3f ? 1 : 0;
        // The zones use the weapon type of a shot but must stay where they are placed.
        EXPECT_FLOAT_EQ(zone->m_fSpeed, 0.0f);
    }
    EXPECT_EQ(ahead, 1);
    EXPECT_EQ(behind, 1) << "4.5 and 9 behind, one at each";
    // The state is left before the wait, so the zones must last on their own time: still there at
    // 1.6 s, gone at 1.9 s.
    monster.m_cAction->ChangeToState(eAction::Idle, 0.0f);
    stepSeconds(1.6);
    EXPECT_EQ(Flying(eWeapon::GruntSkill2).size(), 9u);
    stepSeconds(0.3);
    EXPECT_TRUE(Flying(eWeapon::GruntSkill2).empty()) << "off after 1.7 s";
}

// A count of 5 means five repeats after the first leap, so six plays and 48 shots in all. The
// angle between shots is 360 divided by their number, cut to a whole degree: 8 give 45, and 7 give
// 51 instead of 51.43, which leaves a wider last gap.
TEST_F(JumpTest, RepeatedLeapsEachEndWithARingFromWorldForward)
{
    struct Case {
        int count;
        int shots;
        bool attack;
        int step;
    };
    for (const Case c : {Case{5, 8, true, 45}, Case{0, 7, true, 51}, Case{2, 8, false, 45}}) {
        SCOPED_TRACE(testing::Message() << c.count << " leaps, " << c.shots << " shots");
        MonsterActor& monster = Mob({});
        // The monster faces diagonally on purpose: a ring that started from its facing would begin
        // at 45 degrees and not at 0.
        monster.transform().setForward({1.0f, 0.0f, 1.0f});
        // The action moves on to Walk after the last leap, so that state has to exist beforehand.
        monster.m_cAction->CreateState(std::make_unique<ActionState>(eAction::Walk, "", monster.m_cAction.get()));
        auto& jumps = Install<AttackAfterJumpAction>(monster, eAction::Attck, 0.1f, 0.4f, eAction::Walk, c.attack, 0.0f, c.count,
                                                     c.shots, 1.0f, eWeapon::Sword);
        main->transform().setPosition({0.0f, 0.0f, 50.0f});
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        int plays = 0;
        // The limit of 20 only keeps the loop finite should the action never leave its state.
        while (monster.m_cAction->m_eStateID == eAction::Attck && plays < 20) {
            ++plays;
            At(monster, 0.2f);
            jumps.OnFixedUpdate(eAction::Attck);
            // The time is now past the 0.4 given to the action. The second step at the same time
            // must not fire another ring, and the end of the clip then either repeats the leap or
            // leaves the state.
            At(monster, 0.5f);
            jumps.OnFixedUpdate(eAction::Attck);
            jumps.OnFixedUpdate(eAction::Attck);
            jumps.OnEndAnim(eAction::Attck, 0);
        }
        EXPECT_EQ(plays, c.count + 1);
        const auto shots = Flying(eWeapon::Sword);
        // With the attack switched off the leaps still repeat, but no shot leaves.
        ASSERT_EQ(shots.size(), c.attack ? static_cast<size_t>(plays * c.shots) : 0u);
        for (int i = 0; i < (c.attack ? c.shots : 0); ++i) {
            EXPECT_NEAR(Heading(shots[static_cast<size_t>(i)]->m_vDirection), static_cast<float>(i * c.step), 0.01f) << i;
            EXPECT_FLOAT_EQ(shots[static_cast<size_t>(i)]->transform().localScale().x, 2.0f);
        }
        // Shots left active would be counted by Flying in the next case.
        for (WeaponActor* shot : shots) {
            shot->gameObject().setActive(false);
        }
        monster.gameObject().setActive(false);
    }
}

TEST_F(JumpTest, AJumpWithoutTheHeroTakesAFreeDirection)
{
    MonsterActor& monster = Mob({});
    monster.m_MonsterData->AttackSpeed = 3.0f;
    // Walls in front and behind: only the lanes along x are open for a leap of 3.
    Wall({0.0f, 1.0f, 2.0f}, GameLayers::Collider);
    Wall({0.0f, 1.0f, -2.0f}, GameLayers::Collider);
    auto& jump = Install<JumpAttackAction>(monster, eAction::Attck, 1.0f, 0.1f, 0.3f, 1.0f, 4, false, false, 1.0f);
    // Several entries are tried because one good direction could be luck. Going through Idle makes
    // each of them a new entry that chooses again.
    for (int i = 0; i < 8; ++i) {
        monster.m_cAction->ChangeToState(eAction::Idle, 0.0f);
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        // For a unit direction, a z below 0.6 means less than about 37 degrees away from the x
        // axis, so the leap runs between the walls and not into one.
        EXPECT_LT(std::fabs(jump.vDirection.z), 0.6f) << "heading " << Heading(jump.vDirection);
        EXPECT_NEAR(jump.vDirection.y, 0.0f, 1e-5f);
    }
}

TEST_F(JumpTest, TheJumpsRingIsScaledByKindAndItsBodyHitLandsOnceLate)
{
    struct Case {
        eMonster kind;
        float scale;
    };
    // Both monsters have the same size, so the difference comes from the kind alone: 0.315 is 0.7
    // times 0.45.
    for (const Case c : {Case{eMonster::JumpSpider, 0.315f}, Case{eMonster::Chapter3SpiderBoss, 0.45f}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        MonsterActor& monster = Mob({});
        monster.m_eMonster = c.kind;
        monster.m_MonsterData->AttackSpeed = 5.0f;
        monster.m_MonsterData->CollsionSize = 1.0f;
        auto& jump = Install<JumpAttackAction>(monster, eAction::Attck, 1.0f, 0.1f, 0.3f, 1.0f, 4, true, false, 1.0f);
        main->transform().setPosition({0.0f, 0.0f, 5.0f});
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        // The damage taken adds up over both cases on one hero, so only the difference counts.
        const double before = Taken(*main);
        At(monster, 0.5f);
        jump.OnFixedUpdate(eAction::Attck);
        EXPECT_TRUE(Flying(eWeapon::BulletRedOBJ).empty()) << "nothing before 0.6";
        At(monster, 0.65f);
        jump.OnFixedUpdate(eAction::Attck);
        const auto ring = Flying(eWeapon::BulletRedOBJ);
        ASSERT_EQ(ring.size(), 4u);
        EXPECT_NEAR(ring[0]->transform().localScale().x, c.scale, 1e-5f);
        EXPECT_EQ(Taken(*main), before) << "the hero is still 5 away";
        // The hero is brought within reach only after the ring has left. The body hit must still
        // land at 0.8, and just once although two steps run there.
        main->transform().setPosition({0.0f, 0.0f, 0.5f});
        At(monster, 0.8f);
        jump.OnFixedUpdate(eAction::Attck);
        jump.OnFixedUpdate(eAction::Attck);
        EXPECT_DOUBLE_EQ(Taken(*main) - before, monster.m_MonsterData->Attack1);
        EXPECT_EQ(Flying(eWeapon::BulletRedOBJ).size(), 4u) << "one ring per entry";
        for (WeaponActor* shot : ring) {
            shot->gameObject().setActive(false);
        }
        main->transform().setPosition({0.0f, 0.0f, 5.0f});
        monster.gameObject().setActive(false);
    }
}

}  // namespace
