// The monster melee swing (reach, angle, windows, extra swings, bosses, the clip speed by wave) and the
// stationary burst.

#include <gtest/gtest.h>

#include <cmath>

#include "AttackStateTestSupport.h"
#include "combat/monsters/BeelineObjectMove.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/StabAttckAction.h"

namespace {

using attacktest::AttackStateTest;
using engine::Vector3;

/// A point `len` from the origin at `degrees` from +z toward +x.
Vector3 Around(float len, float degrees)
{
    // Sine goes to x and cosine to z because the angle is measured from +z: 90 degrees gives (len,
    // 0, 0), and negative angles lie on the -x side.
    const float a = degrees * 3.14159265f / 180.0f;
    return {len * std::sin(a), 0.0f, len * std::cos(a)};
}

// The swings are driven by hand: entering the state starts one, Step sets the clip time and runs a
// single physics step. The defaults of Swing switch the limits off, -1 for the angle and -999 for
// the lower bound, so a test names only what it is about.
class MonsterSwingTest : public AttackStateTest {
protected:
    /// A swing on `monster` with window (0.2, 0.3), no second window, the given angles and extra swings.
    StabAttckAction& Swing(MonsterActor& monster, float angle = -1.0f, float minAngle = -999.0f, int extra = 0,
                           eAction next = eAction::None)
    {
        return Install<StabAttckAction>(monster, eAction::Attck, 1.0f, 0.2f, 0.3f, 1.0f, angle, extra, -1.0f, -1.0f, true, next,
                                        minAngle, false);
    }
    /// One physics step of the swing at clip time t.
    static void Step(MonsterActor& monster, StabAttckAction& swing, float t)
    {
        // The time has to be set first, because the step judges the window by it.
        At(monster, t);
        swing.OnFixedUpdate(eAction::Attck);
    }
};

// With size 0.5 the reach is 2.5, and a boss gets 2.5 times that, 6.25. Both limits are still
// hits, while 2.6 and 6.3 are misses.
TEST_F(MonsterSwingTest, ReachIsSizePlusTwoAndABossReachesTwoAndAHalfTimesAsFar)
{
    struct Case {
        bool boss;
        float len;
        bool hit;
    };
    for (const Case c : {Case{false, 2.5f, true}, Case{false, 2.6f, false}, Case{true, 6.25f, true}, Case{true, 6.3f, false}}) {
        SCOPED_TRACE(testing::Message() << "boss " << c.boss << " at " << c.len);
        MonsterActor& monster = Mob({}, c.boss);
        monster.m_MonsterData->CollsionSize = 0.5f;
        StabAttckAction& swing = Swing(monster);
        // Measured in space, a hero 3 up and 2.5 away would be about 3.9 off and out of reach.
        main->transform().setPosition(Vector3(0.0f, 3.0f, c.len));  // heights do not count
        const double before = Taken(*main);
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        EXPECT_FALSE(monster.m_bIsCollision) << "no knock-back while swinging";
        Step(monster, swing, 0.25f);
        Step(monster, swing, 0.26f);
        EXPECT_DOUBLE_EQ(Taken(*main) - before, c.hit ? monster.m_MonsterData->Attack1 : 0.0) << "at most one hit per swing";
        monster.gameObject().setActive(false);
        // The finished monster is also taken out of the wave's list, so the next case does not
        // meet it there.
        waves->m_dicEnemy.clear();
    }
}

// With a limit of 90 a hero at 100 is missed and one at -80 is hit. With a lower bound of 0 only
// the positive side counts: a hero at -60 gives +60 and is hit, one at 60 gives -60 and is not.
// Without limits even a hero at 170, almost behind, is hit.
TEST_F(MonsterSwingTest, AngleLimitsAndTheLowerBound)
{
    struct Case {
        float angle, minAngle, heroAt;
        bool hit;
    };
    // The signed angle runs from the hero's direction to the facing: a hero to the left (-x) is positive.
    for (const Case c : {Case{90.0f, -999.0f, 100.0f, false}, Case{90.0f, -999.0f, -80.0f, true}, Case{-1.0f, 0.0f, -60.0f, true},
                         Case{-1.0f, 0.0f, 60.0f, false}, Case{-1.0f, -999.0f, 170.0f, true}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " / " << c.minAngle << " hero at " << c.heroAt);
        MonsterActor& monster = Mob({});
        StabAttckAction& swing = Swing(monster, c.angle, c.minAngle);
        // A distance of 2 lies within reach for a monster of any size, so the angle alone decides.
        main->transform().setPosition(Around(2.0f, c.heroAt));
        const double before = Taken(*main);
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        Step(monster, swing, 0.25f);
        EXPECT_EQ(Taken(*main) > before, c.hit);
        monster.gameObject().setActive(false);
    }
}

TEST_F(MonsterSwingTest, TheWindowOnlyOpensBetweenItsEnds)
{
    MonsterActor& monster = Mob({});
    StabAttckAction& swing = Swing(monster);
    // The hero starts out of reach, so nothing can land before the times that matter are tried.
    main->transform().setPosition({0.0f, 0.0f, 10.0f});
    monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
    Step(monster, swing, 0.1f);
    main->transform().setPosition({0.0f, 0.0f, 1.0f});
    Step(monster, swing, 0.2f);
    EXPECT_EQ(Taken(*main), 0.0) << "the window is open at both ends";
    Step(monster, swing, 0.35f);
    EXPECT_EQ(Taken(*main), 0.0) << "entering reach after the window";
    // The clip time is set back by hand. That works because the earlier steps missed, so this
    // entry still has its one hit to give.
    Step(monster, swing, 0.25f);
    EXPECT_GT(Taken(*main), 0.0) << "entering reach inside the window";
}

TEST_F(MonsterSwingTest, ExtraSwingsEachHitOnceThenTheNextState)
{
    MonsterActor& monster = Mob({});
    monster.m_cAction->CreateState(std::make_unique<ActionState>(eAction::Walk, "", monster.m_cAction.get()));
    // Two extra swings make three in all. Only the end of the third clip leads to the next state.
    StabAttckAction& swing = Swing(monster, -1.0f, -999.0f, 2, eAction::Walk);
    main->transform().setPosition({0.0f, 0.0f, 1.0f});
    monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
    const double hit = monster.m_MonsterData->Attack1;
    for (int swingNo = 1; swingNo <= 3; ++swingNo) {
        SCOPED_TRACE(swingNo);
        EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Attck);
        Step(monster, swing, 0.25f);
        Step(monster, swing, 0.28f);
        EXPECT_DOUBLE_EQ(Taken(*main), hit * swingNo);
        // Cleared by hand, so that finding it set afterwards proves that the replay did it.
        // Without it the end of the repeated clip would not be reported.
        monster.m_cAction->m_bEndAniCallback = false;
        swing.OnEndAnim(eAction::Attck, 0);
        if (swingNo < 3) {
            EXPECT_TRUE(monster.m_cAction->m_bEndAniCallback) << "a replay re-arms the clip end";
        }
    }
    EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Walk);
}

TEST_F(MonsterSwingTest, ABossHitsEveryActiveHeroInReachInOneStep)
{
    MonsterActor& monster = Mob({}, true);
    StabAttckAction& swing = Swing(monster);
    main->transform().setPosition({0.0f, 0.0f, 2.0f});
    // This hero is about 3.16 away. That is beyond the plain reach of 2 plus a small size, but
    // within a boss's reach, which is at least 5.
    companion->transform().setPosition({1.0f, 0.0f, 3.0f});
    monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
    Step(monster, swing, 0.25f);
    Step(monster, swing, 0.26f);
    EXPECT_DOUBLE_EQ(Taken(*main), monster.m_MonsterData->Attack1);
    EXPECT_DOUBLE_EQ(Taken(*companion), monster.m_MonsterData->Attack1);
}

TEST_F(MonsterSwingTest, NoTargetGoesIdleAndLaterEntriesTakeTheWaveSpeed)
{
    MonsterActor& monster = Mob({});
    StabAttckAction& swing = Swing(monster);
    monster.m_iWaveIndex = 450;
    main->transform().setPosition({0.0f, 0.0f, 1.0f});
    monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
    // The speed for wave 450 is not yet used here. Leaving the state sets it, so it takes effect
    // from the second entry on.
    EXPECT_FLOAT_EQ(swing.m_fTimeScale, 1.0f) << "the first entry plays at fAniSpeed";
    monster.m_cAction->ChangeToState(eAction::Idle, 0.0f);
    EXPECT_FLOAT_EQ(swing.m_fTimeScale, 1.2f) << "set as the state was left";

    // With both heroes inactive the entry finds no target. The flag below is set by hand, because
    // a normal entry would clear it and so show the difference.
    main->gameObject().setActive(false);
    companion->gameObject().setActive(false);
    monster.m_bIsCollision = true;
    monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
    EXPECT_EQ(monster.m_cAction->m_eBeforeStateID, eAction::Idle) << "Idle entered from the swing's entry";
    EXPECT_TRUE(monster.m_bIsCollision) << "no target: the knock-back flag is left alone";
}

TEST_F(AttackStateTest, TheBurstLeavesOncePerEntryAlongSixteenTurnsOfOneStep)
{
    world().resources().addTemplate("Effect/ScarecrowBurst", [](engine::SceneObject& root) {
        root.addComponent<MobWeaponCollision>();
        root.addComponent<BeelineObjectMove>();
    });
    // The monster stands away from the origin, so targets that forgot to add its position would be
    // noticed.
    MonsterActor& monster = Mob({1.0f, 0.0f, 2.0f});
    auto& burst = Install<StopMobAttackAction>(monster, eAction::Attck, "Effect/ScarecrowBurst", 0.5f);
    ASSERT_NE(burst.go_Projectile.get(), nullptr);
    EXPECT_FALSE(burst.go_Projectile->activeSelf()) << "the prepared object stays hidden";
    const MobWeaponCollision& prepared = *burst.go_Projectile->getComponent<MobWeaponCollision>();
    EXPECT_EQ(prepared.m_MonsterActor.get(), &monster);
    EXPECT_TRUE(prepared.Destroy_AfterCollision);
    // Only active objects are searched, which leaves out the hidden prepared one. The copies of
    // the first entry are still there in the second, so the totals go from 0 to 16 and then to 32.
    const auto copies = [&] { return world().findObjectsOfType<BeelineObjectMove>(false); };
    for (int entry = 0; entry < 2; ++entry) {
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        // Exactly at the mark nothing leaves yet; the clip has to be past it.
        At(monster, 0.5f);
        burst.OnFixedUpdate(eAction::Attck);
        EXPECT_EQ(copies().size(), 16u * static_cast<size_t>(entry)) << "not before the clip passes the mark";
        At(monster, 0.55f);
        burst.OnFixedUpdate(eAction::Attck);
        burst.OnFixedUpdate(eAction::Attck);
        const auto sent = copies();
        ASSERT_EQ(sent.size(), 16u * static_cast<size_t>(entry + 1)) << "once per entry";
        const Vector3 from(1.0f, 0.0f, 2.0f);
        // Copy 0 lies at angle 0 whatever the step is, so the step is read from copy 1.
        const BeelineObjectMove& first = *sent[static_cast<size_t>(16 * entry + 1)];
        // The step is an angle in radians between 24 and 25, a little under four full turns. The
        // arctangent only returns the remainder, between about -1.13 and -0.13, and adding four
        // turns, 25.13, restores the step without ambiguity.
        const float r = std::atan2(first.v_posiotion.z - from.z, first.v_posiotion.x - from.x) + 8.0f * 3.14159265f;
        EXPECT_GE(r, 24.0f - 1e-3f);
        EXPECT_LE(r, 25.0f + 1e-3f);
        // Copy i must lie at i times that one step on a circle of 50 around the monster. A new
        // random angle for each copy would fail here.
        for (int i = 0; i < 16; ++i) {
            const Vector3 to = sent[static_cast<size_t>(16 * entry + i)]->v_posiotion;
            EXPECT_NEAR(to.x, from.x + 50.0f * std::cos(static_cast<float>(i) * r), 1e-2f) << i;
            EXPECT_NEAR(to.z, from.z + 50.0f * std::sin(static_cast<float>(i) * r), 1e-2f) << i;
            EXPECT_FLOAT_EQ(sent[static_cast<size_t>(16 * entry + i)]->MoveSpeed, 0.0005f);
        }
        // The end of the clip returns the monster to Idle, so the next round is a real new entry
        // and may fire again.
        burst.OnEndAnim(eAction::Attck, 0);
        EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Idle);
    }
}

}  // namespace
