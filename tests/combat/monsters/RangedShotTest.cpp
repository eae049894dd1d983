// The ranged shot state: its step marks, plays, clip speed and ends, and the shot patterns of the kinds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AttackStateTestSupport.h"
#include "account/SC_Shop.h"
#include "account/ServerInfo.h"
#include "combat/monsters/BowAttackAction.h"
#include "data/PcWeaponData.h"

namespace {

using attacktest::AttackStateTest;
using engine::Vector3;

/// Degrees from +z toward +x of a ground direction, 0..360.
float Heading(Vector3 d)
{
    // atan2 takes x before z here, which puts 0 at +z and 90 at +x; (-1, 0, 0) gives -90 and so
    // 270. The small margin keeps a heading that rounds just below 0 from jumping to nearly 360.
    const float a = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    return a < -0.01f ? a + 360.0f : a;
}

/// Signed difference of two headings, -180..180.
float Between(float a, float b)
{
    // Adding 540, which is 360 + 180, keeps fmod's argument positive for the angles used here and
    // centres the result on 0. From 350 to 10: -340 + 540 = 200, less 180 is 20. An exact half
    // turn comes out as -180.
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return d;
}

class RangedTest : public AttackStateTest {
protected:
    void SetUp() override
    {
        AttackStateTest::SetUp();
        // These are the kinds that the patterns below fire or are checked not to fire; a test for
        // a new pattern needs its kind in this list too.
        Weapons({eWeapon::Laserbeam4, eWeapon::Sword, eWeapon::Knife, eWeapon::ProtonExplosionPinkOBJ, eWeapon::PoisonBall01,
                 eWeapon::Bomb01Red, eWeapon::FireBallBoss, eWeapon::ProArrow2, eWeapon::BasicTornado});
        // The default target is straight ahead, so the aim is heading 0 and 9 long unless a test
        // moves the hero.
        main->transform().setPosition({0.0f, 0.0f, 9.0f});
    }
    /// A monster of `kind` at the origin whose state `id` shoots with these marks.
    BowAttackAction& Shooter(MonsterActor*& out, eMonster kind, eAction id = eAction::Attck, std::vector<int> list = {},
                             float scale = 1.0f, int iCount = 1, int tic = 1)
    {
        MonsterActor& monster = Mob({});
        monster.m_eMonster = kind;
        // The shots' expected speeds are built on this 4.5: as it stands for the charged arrow,
        // times 0.6 for the mage's bombs.
        monster.m_MonsterData->AttackSpeed = 4.5f;
        out = &monster;
        // Mind the order: the state takes the tic before the play count, while Shooter takes the
        // count before the tic.
        return Install<BowAttackAction>(monster, id, scale, tic, true, iCount, std::move(list), -1.0f, true);
    }
    /// Marks of the steps (1-based after entry) in which a bound callback was called, over `steps`.
    std::vector<int> ShotSteps(std::vector<int> list, float scale, int tic, int steps)
    {
        MonsterActor* monster = nullptr;
        BowAttackAction& shot = Shooter(monster, eMonster::Dog, eAction::Attck, std::move(list), scale, 1, tic);
        std::vector<int> at;
        int step = 0;
        // Binding the callback keeps the kind's own pattern from firing, so only the timing is
        // measured. It captures step by reference; a shot during the entry itself would be
        // recorded as 0.
        shot.m_actionCrate = engine::Action<Vector3>([&](Vector3) { at.push_back(step); });
        monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
        // The steps are called directly on the state, so no clip end or other object can interfere
        // with the count.
        for (step = 1; step <= steps; ++step) {
            shot.OnFixedUpdate(eAction::Attck);
        }
        monster->gameObject().setActive(false);
        return at;
    }
    // Hides the shots still in flight, so that the next case's Flying list holds its own shots
    // alone.
    void Clear()
    {
        for (WeaponActor* shot : world().findObjectsOfType<WeaponActor>(false)) {
            shot->gameObject().setActive(false);
        }
    }
};

TEST_F(RangedTest, MarksAreStepGapsDividedByTheClipSpeed)
{
    // Running 15 steps beyond the last mark shows that the list does not start over.
    EXPECT_EQ(ShotSteps(std::vector<int>(9, 5), 1.0f, 0, 60), (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45}));
    EXPECT_EQ(ShotSteps({24, 1}, 0.4f, 0, 100), (std::vector<int>{60, 62}));
    EXPECT_EQ(ShotSteps({}, 1.0f, 0, 10), (std::vector<int>{1})) << "a first mark of 0";
    EXPECT_EQ(ShotSteps({}, 1.0f, 1, 10), (std::vector<int>{1})) << "a first mark of 1";
    // With no list the tic is the single mark, stretched in the same way: 3 / 0.5 = 6.
    EXPECT_EQ(ShotSteps({}, 0.5f, 3, 10), (std::vector<int>{6})) << "without a list, iAttackTic once";
}

TEST_F(RangedTest, TheClipSpeedChangesOnlyOnLeavingByWaveIndex)
{
    for (const auto& [index, factor] : {std::pair{0, 1.0f}, std::pair{224, 1.0f}, std::pair{225, 1.1f}, std::pair{450, 1.2f},
                                        std::pair{2250, 2.0f}}) {
        MonsterActor* monster = nullptr;
        BowAttackAction& shot = Shooter(monster, eMonster::Dog, eAction::Attck, {}, 0.5f);
        // Set before the first entry, to prove that entering does not read it.
        monster->m_iWaveIndex = index;
        monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
        EXPECT_FLOAT_EQ(shot.m_fTimeScale, 0.5f) << "the first entry plays at fScale";
        monster->m_cAction->ChangeToState(eAction::Idle, 0.0f);
        EXPECT_FLOAT_EQ(shot.m_fTimeScale, 0.5f * factor) << index;
        monster->gameObject().setActive(false);
    }
}

TEST_F(RangedTest, AHerosClipSpeedTakesItsSidesWeaponAndTheAttackSpeedBuff)
{
    ServerInfo::Instance()->m_UserInfo->Shop = std::make_shared<SC_Shop>();
    // A positive buff time stands for a running attack speed buff, the source of the 1.5 in the
    // expected value.
    ServerInfo::Instance()->m_UserInfo->Shop->BuffTime3 = 100.0;
    PCAction& machine = *companion->m_cAction;
    engine::ClipPlayer& player = companion->gameObject().addComponent<engine::ClipPlayer>();
    for (eAction id : {eAction::UIIdle, eAction::ArrowAttck}) {
        // The clips are stored under the names the two states ask for, so the player can find them
        // when the machine changes state.
        player.addClip(engine::AnimationClip::Make(machine.GetStateInfo(id)->m_strAnimClip, 1.0f, engine::WrapMode::Once));
    }
    machine.m_pAnimation = &player;
    auto& shot = *dynamic_cast<BowAttackAction*>(machine.GetStateInfo(eAction::ArrowAttck));
    // Read before the state is first entered, as the unscaled base for the product below.
    const float base = shot.m_fAttackAniTimeScale;
    machine.ChangeToState(eAction::UIIdle, 0.0f);
    machine.ChangeToState(eAction::ArrowAttck, 0.0f);
    // Leaving is what computes the new speed, so without this change the scale would still be the
    // old one.
    machine.ChangeToState(eAction::Idle, 0.0f);
    const float weapon = Drv().GetMainPcWeaponData(false).GetAttackSpeed(companion->m_bHero, false);
    EXPECT_FLOAT_EQ(shot.m_fTimeScale, base * weapon * 1.5f);
}

// With a play count of 4 the state restarts itself three times and moves on after the fourth end.
// The dog goes to Walk if its machine has that state and to Idle if not; the grunt goes to
// AttackEnd although Walk exists.
TEST_F(RangedTest, PlaysRepeatWithAFreshTargetThenTheKindsNextState)
{
    struct Case {
        eMonster kind;
        bool walk;
        eAction end;
    };
    for (const Case c : {Case{eMonster::Dog, true, eAction::Walk}, Case{eMonster::Dog, false, eAction::Idle},
                         Case{eMonster::SkeletonGrunt2, true, eAction::AttackEnd}}) {
        SCOPED_TRACE(static_cast<int>(c.end));
        main->transform().setPosition({0.0f, 0.0f, 9.0f});
        MonsterActor* monster = nullptr;
        BowAttackAction& shot = Shooter(monster, c.kind, eAction::Attck, {}, 1.0f, 4);
        for (eAction id : {eAction::Walk, eAction::AttackEnd}) {
            // AttackEnd is created in every case, so the dog passing it by is a choice by kind and
            // not for lack of the state.
            if (c.walk || id != eAction::Walk) {
                monster->m_cAction->CreateState(std::make_unique<ActionState>(id, "", monster->m_cAction.get()));
            }
        }
        std::vector<Vector3> aims;
        shot.m_actionCrate = engine::Action<Vector3>([&](Vector3 at) { aims.push_back(at); });
        // The second entry checks that the play counter starts afresh; a leftover count would end
        // the state early.
        for (int entry = 0; entry < 2; ++entry) {
            aims.clear();
            monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
            for (int play = 0; play < 4; ++play) {
                EXPECT_EQ(monster->m_cAction->m_eStateID, eAction::Attck);
                // The target moves after the aim is taken, so each shot goes to where it stood at
                // the previous end. In the first entry the aims are 0, 0, 1, 2; the second begins
                // at 3, where the last play left the hero.
                main->transform().setPosition({static_cast<float>(play), 0.0f, 9.0f});
                shot.OnFixedUpdate(eAction::Attck);
                // The mark is on the first step, so this second one would expose a repeated shot
                // within a play.
                shot.OnFixedUpdate(eAction::Attck);
                monster->m_cAction->m_bEndAniCallback = false;
                // Called by hand in place of the clip player: it either starts the next play,
                // taking the target again, or leaves the state.
                shot.OnEndAnim(eAction::Attck, 0);
            }
            EXPECT_EQ(monster->m_cAction->m_eStateID, c.end);
            ASSERT_EQ(aims.size(), 4u) << "one shot per play";
            EXPECT_EQ(aims[0].x, entry == 0 ? 0.0f : 3.0f) << "the target's place at the entry";
            EXPECT_EQ(aims[3].x, 2.0f) << "each replay takes the target again";
            EXPECT_TRUE(monster->m_bIsCollision) << "knock-back back on after a play";
        }
        monster->gameObject().setActive(false);
    }
}

// The pitch is passed by reference and starts at 7, a value no listed weapon sets, so an untouched
// pitch can be told from one set to 0. The sword has no shot of its own and falls back on the
// arrow.
TEST_F(RangedTest, GetPcWeaponTable)
{
    struct Case {
        ePcWeapon weapon;
        eWeapon kind;
        float rotate;
    };
    for (const Case c : {Case{ePcWeapon::Bow_Wooden, eWeapon::Arrow, 90.0f}, Case{ePcWeapon::Dagger_Iron, eWeapon::Dagger, 0.0f},
                         Case{ePcWeapon::PhilipeGun, eWeapon::Gun, 0.0f}, Case{ePcWeapon::SienaWand, eWeapon::Wand, 0.0f},
                         Case{ePcWeapon::JulietBook, eWeapon::EpicWeaponMissile, 0.0f},
                         Case{ePcWeapon::LSword_Iron, eWeapon::Arrow, 7.0f}}) {
        float rotate = 7.0f;
        EXPECT_EQ(BowAttackAction::GetPcWeapon(c.weapon, rotate), c.kind);
        EXPECT_FLOAT_EQ(rotate, c.rotate) << "any other weapon leaves the pitch alone";
    }
}

TEST_F(RangedTest, ABoundCallbackReplacesTheKindsPatternAndAnEarlyExitFiresNothing)
{
    MonsterActor* monster = nullptr;
    // The tic of 2 puts the shot on the second step, which leaves one step in which the state can
    // be left too early.
    BowAttackAction& bat = Shooter(monster, eMonster::OneEyedBat, eAction::Attck, {}, 1.0f, 1, 2);
    int calls = 0;
    bat.m_actionCrate = engine::Action<Vector3>([&](Vector3) { ++calls; });
    monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    bat.OnFixedUpdate(eAction::Attck);
    bat.OnFixedUpdate(eAction::Attck);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Flying(eWeapon::Laserbeam4).empty());
    // Unbound again, so that the bat's own pattern would be free to fire if the mark were reached.
    bat.m_actionCrate = nullptr;
    monster->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    bat.OnFixedUpdate(eAction::Attck);
    monster->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    // These steps reach the state after it has been left. The mark count from the broken-off entry
    // must not go on and fire here.
    bat.OnFixedUpdate(eAction::Attck);
    bat.OnFixedUpdate(eAction::Attck);
    EXPECT_TRUE(Flying(eWeapon::Laserbeam4).empty()) << "left before its mark";

    MonsterActor* archer = nullptr;
    // This kind creates its arrow on entry with speed 0 and launches that same object at the mark.
    // Leaving therefore has two outcomes: an arrow not yet fired is hidden, a fired one is left
    // alone.
    BowAttackAction& charged = Shooter(archer, eMonster::SkeletonProArcher2, eAction::Attck, {}, 1.0f, 1, 2);
    archer->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    ASSERT_EQ(Flying(eWeapon::ProArrow2).size(), 1u) << "the charged arrow hangs from entry";
    EXPECT_FLOAT_EQ(Flying(eWeapon::ProArrow2)[0]->m_fSpeed, 0.0f);
    archer->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    EXPECT_TRUE(Flying(eWeapon::ProArrow2).empty()) << "hidden when left before the first mark";

    archer->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    charged.OnFixedUpdate(eAction::Attck);
    charged.OnFixedUpdate(eAction::Attck);
    ASSERT_EQ(Flying(eWeapon::ProArrow2).size(), 1u);
    EXPECT_FLOAT_EQ(Flying(eWeapon::ProArrow2)[0]->m_fSpeed, 4.5f) << "the same arrow fired at the row speed";
    archer->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    EXPECT_EQ(Flying(eWeapon::ProArrow2).size(), 1u) << "a fired arrow flies on";
    stepSeconds(1.1);
    EXPECT_TRUE(Flying(eWeapon::ProArrow2).empty()) << "off 1 s after its shot";
}

// The headings are offsets from the aim, so the target is put at 45 degrees: a pattern built on
// the world axes or the monster's facing would miss by that much.
TEST_F(RangedTest, FixedPatternsFireTheirHeadingsAroundTheAim)
{
    struct Case {
        eMonster kind;
        bool list;
        eWeapon weapon;
        std::vector<float> headings;  // relative to the aim, in firing order
    };
    const Case cases[] = {
        {eMonster::BatBoss, false, eWeapon::Laserbeam4, {-45, 0, 45, 90, 135, 180, 225, 270}},
        {eMonster::Knight, false, eWeapon::Sword, {-45, 0, 45}},
        {eMonster::ZombieMurdererBoss, false, eWeapon::Knife, {0, 90, 270}},
        {eMonster::Chapter3ZombieMurdereBoss, false, eWeapon::Knife, {0, 90, 270, 180, 180, 270}},
        {eMonster::ZombieMurdererBoss, true, eWeapon::Knife, {0}},
    };
    main->transform().setPosition({9.0f, 0.0f, 9.0f});  // the aim is 45 degrees
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        MonsterActor* monster = nullptr;
        // A list of one mark at 1 and the default tic of 1 both fire on the first step, so one
        // step serves every case.
        BowAttackAction& shot = Shooter(monster, c.kind, eAction::Attck, c.list ? std::vector<int>{1} : std::vector<int>{});
        monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
        shot.OnFixedUpdate(eAction::Attck);
        const auto fired = Flying(c.weapon);
        ASSERT_EQ(fired.size(), c.headings.size());
        for (size_t i = 0; i < fired.size(); ++i) {
            // Both sides are brought into -180..180 before they are compared. The bat's first shot
            // flies at heading 0, which is -45 from the aim of 45, the same as its listed offset.
            EXPECT_NEAR(Between(45.0f, Heading(fired[i]->m_vDirection)), Between(0.0f, c.headings[i]), 0.01f) << i;
        }
        EXPECT_EQ(shot.pWeapon.get(), &fired.back()->gameObject()) << "the last one is remembered";
        if (c.kind == eMonster::ZombieMurdererBoss) {
            EXPECT_EQ(fired[0]->m_iReboundWallCount, c.list ? 0 : 3);
            EXPECT_EQ(fired[0]->m_bHomming, c.list);
        }
        // Three of the cases fire knives, so leftovers would spoil the next count.
        Clear();
        monster->gameObject().setActive(false);
    }
}

// The directions are random here, so just their limits and the fixed parts are checked. The three
// shooters use different weapon kinds, so their shots need not be cleared in between.
TEST_F(RangedTest, DrawnPatternsKeepTheirBounds)
{
    MonsterActor* monster = nullptr;
    BowAttackAction& siege = Shooter(monster, eMonster::Chapter3SiegeBoss);
    monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    siege.OnFixedUpdate(eAction::Attck);
    const auto bolts = Flying(eWeapon::ProtonExplosionPinkOBJ);
    ASSERT_EQ(bolts.size(), 20u);
    EXPECT_NEAR(Heading(bolts.back()->m_vDirection), 0.0f, 0.01f) << "the twentieth flies straight along the aim";
    // The spread is 90 to either side of the aim, which is heading 0; the extra 0.01 allows for
    // rounding.
    for (const WeaponActor* bolt : bolts) {
        EXPECT_LE(std::fabs(Between(0.0f, Heading(bolt->m_vDirection))), 90.01f);
    }
    monster->gameObject().setActive(false);

    BowAttackAction& mage = Shooter(monster, eMonster::BossSkeletonMage);
    monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    mage.OnFixedUpdate(eAction::Attck);
    const auto bombs = Flying(eWeapon::Bomb01Red);
    ASSERT_EQ(bombs.size(), 4u);
    // Starts at the aim. The bombs form a chain, each drawn around its predecessor, so the fourth
    // may lie up to 4 x 30 = 120 degrees off the aim and a fixed limit around it would be wrong.
    float before = 0.0f;
    for (const WeaponActor* bomb : bombs) {
        const float now = Heading(bomb->m_vDirection);
        EXPECT_LE(std::fabs(Between(before, now)), 30.01f) << "each within 30 of the one before";
        EXPECT_FLOAT_EQ(bomb->m_fSpeed, 4.5f * 0.6f);
        EXPECT_EQ(bomb->m_iReboundWallCount, 4);
        before = now;
    }
    monster->gameObject().setActive(false);

    BowAttackAction& fatty = Shooter(monster, eMonster::ZombieFattyDisgorge);
    monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    fatty.OnFixedUpdate(eAction::Attck);
    ASSERT_EQ(Flying(eWeapon::PoisonBall01).size(), 1u);
    // The flight time is distance over speed, 9 / 4.5 = 2, so the ball comes down where the target
    // stood.
    EXPECT_FLOAT_EQ(Flying(eWeapon::PoisonBall01)[0]->m_fFlyTime, 2.0f) << "9 away at speed 4.5";
}

// The first ball falls on entry and three more follow by time. The list's three marks pass without
// a shot, and the drop point stays fixed even though the target walks away.
TEST_F(RangedTest, TheMageBookBossDropsFourFireballsWhereItsTargetStoodAtEntry)
{
    MonsterActor* monster = nullptr;
    BowAttackAction& book = Shooter(monster, eMonster::SkeletonMageBookBoss, eAction::Attck, {1, 1, 1});
    main->transform().setPosition({2.0f, 0.0f, 5.0f});
    monster->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    ASSERT_EQ(Flying(eWeapon::FireBallBoss).size(), 1u);
    main->transform().setPosition({-6.0f, 0.0f, 5.0f});
    // Three steps cover the three marks of 1 step each; as only this state is stepped, no time
    // passes for the timed drops.
    for (int i = 0; i < 3; ++i) {
        book.OnFixedUpdate(eAction::Attck);
    }
    EXPECT_EQ(Flying(eWeapon::FireBallBoss).size(), 1u) << "the marks fire nothing";
    stepSeconds(0.6);
    const auto balls = Flying(eWeapon::FireBallBoss);
    ASSERT_EQ(balls.size(), 4u);
    for (const WeaponActor* ball : balls) {
        EXPECT_EQ(ball->m_vDirection, Vector3(0.0f, -1.0f, 0.0f));
        EXPECT_FLOAT_EQ(ball->m_fSpeed, 45.0f);
    }
    // The drop point is the target's place at entry, raised to a height of 10; the later move to x
    // = -6 leaves no trace.
    EXPECT_EQ(book.m_vCratePos, Vector3(2.0f, 10.0f, 5.0f));
    EXPECT_TRUE(Flying(eWeapon::BasicTornado).empty());
}

}  // namespace
