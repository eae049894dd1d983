// The projectile: machines by kind, firing, flight and the hit test of hero and monster shots in a
// small arena, the delayed switch-offs of one firing, and the area states.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "MotionTestSupport.h"
#include "combat/actions/ActiveOffAction.h"
#include "combat/actions/WeaponRuntime.h"
#include "combat/monsters/AngleNowAttackAction.h"
#include "combat/monsters/AngleNowCollsionAction.h"
#include "combat/monsters/BeelineObjectMove.h"
#include "combat/monsters/BoxCollsionAction.h"
#include "combat/monsters/CollsionLineThrowAction.h"
#include "combat/monsters/EGA_Laser.h"
#include "combat/monsters/FlameThrowerAction.h"
#include "combat/monsters/LineThrowAction.h"
#include "combat/monsters/NowAttackAction.h"
#include "combat/monsters/NowCollsionAction.h"
#include "combat/monsters/NowPushAttackAction.h"
#include "combat/monsters/ThrowShadowController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/SceneFile.h"
#include "engine/fx/TrailRenderer.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/VoPhysicsSGT.h"

namespace {

using engine::Vector3;
using motiontest::Victim;

/// The kinds' machines and the rule sets, over all 79 kinds.
TEST(WeaponKindTest, EveryKindBuildsItsMachineAndFollowsItsRuleSets)
{
    // Expected settings of a kind whose machine is a NowAttackAction. The four values are compared
    // with m_fTime, m_iAttackCount, m_fDamageMoveSpeed and m_fReTime in that order.
    struct Blast {
        eWeapon kind;
        float fTime;
        int count;
        float speed;
        float reTime;
    };
    const Blast blasts[] = {{eWeapon::FireNovaRed, -1.0f, 1, 0.0f, 0.0f},     {eWeapon::AirAttack, 0.06f, 1, 5.0f, 0.0f},
                            {eWeapon::AirAttack2, 0.06f, 1, 15.0f, 0.0f},     {eWeapon::IceAwl, 0.06f, 1, 15.0f, 0.0f},
                            {eWeapon::ScytheOfDeath, 0.5f, 1, 0.0f, 0.0f},    {eWeapon::ContinuitySword, 0.06f, 60, 0.0f, 0.05f},
                            {eWeapon::RotatingSheath, 0.06f, 60, 0.0f, 0.05f}, {eWeapon::FireDragon, 1.0f, 2, 5.0f, 2.0f},
                            {eWeapon::WaterDragon, 1.0f, 2, 5.0f, 2.0f},      {eWeapon::GolemAttack, 1.25f, 1, 15.0f, 0.0f},
                            {eWeapon::Spike2, 0.05f, 1, 10.0f, 0.0f},         {eWeapon::ULTSword, 0.05f, 1, 15.0f, 0.0f},
                            {eWeapon::GroundHit, 0.06f, 1, 0.0f, 10.0f}};
    const auto in = [](eWeapon kind, std::initializer_list<eWeapon> set) {
        return std::find(set.begin(), set.end(), kind) != set.end();
    };
    // Counts the kinds that reach the last branch, so that the total after the loop also guards
    // the kind lists written into this test.
    int lines = 0;
    // The bound is written out: a kind numbered past 78 is not visited until this bound and the
    // total after the loop are changed together.
    for (int value = 0; value <= 78; ++value) {
        const eWeapon kind = static_cast<eWeapon>(value);
        SCOPED_TRACE(std::string(*EnumToName(kind)));
        // The machine is made from the kind alone, so its settings are read before any firing
        // could change them.
        std::shared_ptr<WeaponAction> machine = WeaponRuntime::MakeMachine(kind);
        ASSERT_NE(machine, nullptr);
        const Blast* blast = nullptr;
        for (const Blast& b : blasts) {
            // An earlier match is kept when later rows differ, so the loop needs no break. The
            // pointer stays null for a kind that is not in the table, and that null selects the
            // other branches.
            blast = b.kind == kind ? &b : blast;
        }
        if (blast != nullptr) {
            // The cast also accepts a class derived from NowAttackAction, so this checks the
            // family and the settings rather than the exact class.
            auto* now = dynamic_cast<NowAttackAction*>(machine.get());
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(now->m_fTime, blast->fTime);
            EXPECT_EQ(now->m_iAttackCount, blast->count);
            EXPECT_EQ(now->m_fDamageMoveSpeed, blast->speed);
            EXPECT_EQ(now->m_fReTime, blast->reTime);
        } else if (in(kind, {eWeapon::FlamethrowerPointyRed, eWeapon::Laserbeam4, eWeapon::FlamethrowerPointyRed2})) {
            EXPECT_NE(dynamic_cast<FlameThrowerAction*>(machine.get()), nullptr);
        } else if (kind == eWeapon::IceAttackSkill) {
            auto* cone = dynamic_cast<AngleNowAttackAction*>(machine.get());
            ASSERT_NE(cone, nullptr);
            EXPECT_EQ(cone->m_fAngle, 22.5f);
            EXPECT_EQ(cone->m_fLen, 9.0f);
        } else if (kind == eWeapon::FireCircle) {
            EXPECT_NE(dynamic_cast<TicAttackAction*>(machine.get()), nullptr);
        } else if (kind == eWeapon::PushAttack) {
            EXPECT_NE(dynamic_cast<PushAttackAction*>(machine.get()), nullptr);
        } else {
            auto* line = dynamic_cast<LineThrowAction*>(machine.get());
            ASSERT_NE(line, nullptr);
            // Of the kinds that reach this branch, FireBall expects a delay of 1 and FireBallBoss
            // one of 0.7; the rest expect 0.
            EXPECT_EQ(line->m_fDelay, kind == eWeapon::FireBall ? 1.0f : (kind == eWeapon::FireBallBoss ? 0.7f : 0.0f));
            EXPECT_EQ(line->m_fAcceleratio, 0.0f);
            ++lines;
        }

        // This shot is a plain local object with no scene object, owner or firing, so the rule
        // methods below have to answer from m_eWeapon and the default field values.
        WeaponActor shot;
        shot.m_eWeapon = kind;
        EXPECT_EQ(shot.GetSize(), kind == eWeapon::LSword2 ? 2.5f : (kind == eWeapon::CrossSwordDance ? 3.0f : 0.01f));
        // Kinds 0 to 18 share the radius 0.5. The table after the loop samples single kinds by
        // name.
        if (value <= 18) {
            EXPECT_EQ(shot.CollsionLen(), 0.5f);
        }
        EXPECT_EQ(shot.IsInCollsionPass(), in(kind, {eWeapon::NukeBlueOBJ, eWeapon::ParabolaNukeBlueOBJ, eWeapon::ParabolaGrenadeRedOBJ,
                                                     eWeapon::DaggerSkill, eWeapon::FireBall, eWeapon::FireBallBoss}));
        EXPECT_EQ(shot.IsCollsionPass(), in(kind, {eWeapon::Slash, eWeapon::PoisonBall01, eWeapon::LSword2, eWeapon::DaggerSkill,
                                                   eWeapon::ProArrow2, eWeapon::WinterPoisonBall01}));
        EXPECT_EQ(shot.IsParabola(), in(kind, {eWeapon::ParabolaNukeBlueOBJ, eWeapon::ParabolaLaserBlueOBJ, eWeapon::ParabolaGrenadeBlueOBJ,
                                               eWeapon::ParabolaGrenadeRedOBJ, eWeapon::PoisonBall01, eWeapon::WinterPoisonBall01}));
        EXPECT_EQ(shot.GetPcWeaponRotate(), in(kind, {eWeapon::Arrow, eWeapon::Spear, eWeapon::ArrowSkill, eWeapon::Sword}) ? 90.0f : 0.0f);
        // The set is negated: the listed kinds answer false and the others true.
        EXPECT_EQ(shot.IsNowActiveOff(), !in(kind, {eWeapon::Arrow, eWeapon::Arrow_Lit, eWeapon::Dagger, eWeapon::Spear, eWeapon::LSword,
                                                    eWeapon::Wand, eWeapon::Knife, eWeapon::DaggerSkill, eWeapon::ArrowSkill,
                                                    eWeapon::ProArrow, eWeapon::Gun}));
    }
    // 79 kinds less the 13 table rows, the 3 flame and beam kinds and the 3 kinds with a branch of
    // their own leaves 60.
    EXPECT_EQ(lines, 79 - 13 - 3 - 3);
    WeaponActor sample;
    const std::pair<eWeapon, float> radii[] = {{eWeapon::Slash, 3.0f}, {eWeapon::FireBall, 2.2f}, {eWeapon::GolemAttack, 7.9f},
                                               {eWeapon::ULTSword, 10.0f}, {eWeapon::Poison, 0.5f}, {eWeapon::Bomb01Red, 0.72f}};
    // One object is switched from kind to kind, so CollsionLen must follow m_eWeapon at each call
    // and not keep the radius of an earlier kind.
    for (const auto& [kind, radius] : radii) {
        sample.m_eWeapon = kind;
        EXPECT_EQ(sample.CollsionLen(), radius);
    }
}

// Fixture for shots fired in a small arena. Fire takes a shot from the pool, starts it and has
// Record wrap its hit handlers; Fly then steps it to its end. What m_actionMonsterCollision
// reports is gathered in infos, and what m_actionPcCollision reports in heroHits, for the tests to
// read.
class ArenaTest : public motiontest::MotionTest {
protected:
    void SetUp() override
    {
        // A driver that is already set is kept. It has to be there before MotionTest::SetUp runs,
        // so that m_NotNav already holds while the base fixture sets itself up.
        if (driver == nullptr) {
            driver = &world().createObject("MainToIngame").addComponent<monstertest::WaveDriver>();
        }
        driver->m_NotNav = true;  // bodies stay where a test puts them
        MotionTest::SetUp();
    }

    /// A pooled projectile of the kind, fired by `launcher` from `at` along `direction`; the hit
    /// reports of its standard handlers are recorded.
    WeaponActor& Fire(Actor& launcher, eWeapon kind, Vector3 at, Vector3 direction, int rebound = 0, int wallRebound = 0,
                      int passThrough = 0, float speed = 10.0f)
    {
        const std::string path = "Weapon/" + std::string(*EnumToName(kind));
        // A template is added only when none is registered under the path, so a shipped template
        // or one that a test registered with its own curve is used as it is.
        if (world().resources().findTemplate(path) == nullptr) {
            world().resources().addTemplate(path, [kind](engine::SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = kind; });
        }
        // The last argument is true for a shot fired by a hero and false for one fired by a
        // monster.
        engine::SceneObject* object = ObjectPoolMgr::Instance()->CrateLineObject(kind, !IsMonster(launcher));
        WeaponActor& shot = *object->getComponent<WeaponActor>();
        // The three counts near the end are the rebounds between targets, the rebounds off walls
        // and the bodies the shot may fly through, in that order. The rotation is made from the
        // direction, so the shot faces the way it flies.
        shot.SetStartPosition(at, engine::Quaternion::LookRotation(direction), direction, *launcher.GetAction(), speed, nullptr,
                              false, nullptr, rebound, wallRebound, passThrough, 1.0, 0.0f, false, false);
        stepFrames(1);  // a new instance starts (its machine is built) before its first physics step
        Record(shot);
        return shot;
    }

    // Wraps both hit handlers: the report is stored first and then passed on to the handler that
    // was there before, so the shot still behaves as it would without the recording. A shot is
    // wrapped once only, because the pool can hand out the same instance again and a second
    // wrapper would store each of its hits twice.
    void Record(WeaponActor& shot)
    {
        if (recorded.count(&shot) != 0) {
            return;
        }
        recorded.insert(&shot);
        auto monsterHit = shot.m_actionMonsterCollision;
        shot.m_actionMonsterCollision = [this, monsterHit](MonsterCollsionInfo& info) {
            // The copy is taken before the standard handler runs. The handler gets info by
            // reference and could change it, while infos keeps the values as they were reported.
            infos.push_back(info);
            monsterHit(info);
        };
        auto heroHit = shot.m_actionPcCollision;
        shot.m_actionPcCollision = [this, heroHit](double damage, bool effect, bool visible, PCActor* hero) {
            heroHits.push_back({damage, effect, visible, hero});
            heroHit(damage, effect, visible, hero);
        };
    }

    static bool IsMonster(Actor& actor) { return dynamic_cast<MonsterActor*>(&actor) != nullptr; }

    /// Physics steps until the shot is off or `most` steps ran; the steps taken.
    int Fly(WeaponActor& shot, int most = 200)
    {
        int steps = 0;
        // Either sign ends the flight: the object is hidden, or its machine has entered ActiveOff.
        // The cap stops a shot that meets nothing; at 0.02 s a step, the default 200 steps are 4
        // s, or 40 units at the usual speed of 10.
        while (shot.gameObject().activeSelf() && !shot.m_cAction->IsState(eAction::ActiveOff) && steps < most) {
            stepPhysics(1);
            ++steps;
        }
        return steps;
    }

    /// A monster that fires shots: Attack1 40, placed far from the heroes.
    Victim& Thrower()
    {
        Victim& monster = Foe(Vector3(40.0f, 0.0f, 40.0f));
        // The damage a shot of this monster is expected to report; the ground burst test reads it
        // back as 40.
        monster.m_MonsterData->Attack1 = 40.0;
        return monster;
    }

    // One call of m_actionPcCollision, with its arguments in their order.
    struct HeroHit {
        double damage;
        bool effect;
        bool visible;
        PCActor* hero;
    };
    // Shots whose handlers are wrapped already. Entries stay for the whole test, since a shot that
    // went back to the pool keeps its place in the set when it is fired again.
    std::set<WeaponActor*> recorded;
    // Reports pile up over several firings until a test clears them, so a test that fires more
    // than once clears the list before counting again.
    std::vector<MonsterCollsionInfo> infos;
    std::vector<HeroHit> heroHits;
};

TEST_F(ArenaTest, ARetargetTurnsToAMonsterWithinSixOrEndsTheShot)
{
    Victim& first = Foe(Vector3(0.0f, 0.0f, 5.0f));
    WeaponActor& lone = Fire(*main, eWeapon::Arrow, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward(), 1);
    Fly(lone);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].hit.get(), &first);
    EXPECT_FALSE(infos[0].bRebound) << "nothing else within 6";
    EXPECT_FALSE(lone.gameObject().activeSelf());

    infos.clear();
    // The second monster stands 4 to the side of the first: within the retarget range of 6, but
    // off the straight path, so the shot can reach it only by turning.
    Victim& second = Foe(Vector3(4.0f, 0.0f, 5.0f));
    WeaponActor& shot = Fire(*main, eWeapon::Arrow, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward(), 1);
    Fly(shot);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].hit.get(), &first);
    EXPECT_TRUE(infos[0].bRebound);
    // The counter holds the rebounds made before this hit. It is 0 at the first monster; at the
    // second it is 1, the limit given to Fire is used up, and bRebound turns false.
    EXPECT_EQ(infos[0].iRebound, 0);
    EXPECT_EQ(infos[1].hit.get(), &second);
    EXPECT_FALSE(infos[1].bRebound);
    EXPECT_EQ(infos[1].iRebound, 1);
    // The blows are not cleared between the two shots: the first monster took one from each, the
    // second one from the rebound alone.
    EXPECT_EQ(first.blows.size(), 2u);
    EXPECT_EQ(second.blows.size(), 1u);
}

TEST_F(ArenaTest, APassThroughShotFliesOnTwiceAndStopsOnTheThirdHit)
{
    for (float z : {5.0f, 10.0f, 15.0f}) {
        Foe(Vector3(0.0f, 0.0f, z));
    }
    // No rebounds are granted, only 2 pass-throughs, for three monsters standing 5 apart on the
    // flight line.
    WeaponActor& shot = Fire(*main, eWeapon::Arrow, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward(), 0, 0, 2);
    Fly(shot);
    ASSERT_EQ(infos.size(), 3u) << "each monster once, though it stays in reach for several steps";
    // For a pass-through, bRebound tells that the shot goes on and iRebound how many bodies it has
    // passed: true with 0, true with 1, then false at the third monster, where the 2 are used up.
    EXPECT_TRUE(infos[0].bRebound);
    EXPECT_EQ(infos[0].iRebound, 0);
    EXPECT_TRUE(infos[1].bRebound);
    EXPECT_EQ(infos[1].iRebound, 1);
    EXPECT_FALSE(infos[2].bRebound);
    EXPECT_FALSE(shot.gameObject().activeSelf());
}

TEST_F(ArenaTest, AMonsterAlreadyHitShieldsTheShotFromWallsAndIsHitAgainOnlyAfterARebound)
{
    Victim& foe = Foe(Vector3(0.0f, 0.0f, 5.0f));
    // A wall within the monster's reach: while the monster already hit is the candidate, no wall test runs.
    Wall(Vector3(0.0f, 0.0f, 5.8f), GameLayers::Collider);
    WeaponActor& through = Fire(*main, eWeapon::Arrow, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward(), 0, 0, 1);
    Fly(through, 40);
    // Forty steps of 0.2 can reach about z 8, so a shot held by the wall at 5.8 stays below 6 and
    // one that passed it does not.
    EXPECT_GT(through.transform().position().z, 6.0f);
    EXPECT_EQ(foe.blows.size(), 1u);

    infos.clear();
    foe.blows.clear();
    // This wall stands well past the monster at 5, so the shot is no longer shielded when it gets
    // there. It rebounds and meets the same monster from behind.
    Wall(Vector3(0.0f, 0.0f, 9.0f), GameLayers::Collider);
    WeaponActor& bounce = Fire(*main, eWeapon::Arrow, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward(), 0, 1, 1);
    Fly(bounce);
    ASSERT_EQ(infos.size(), 2u) << "the rebound cleared the hit set";
    EXPECT_EQ(infos[1].iWallReBound, 1);
    EXPECT_EQ(foe.blows.size(), 2u);
}

TEST_F(ArenaTest, AShotDrawnInsideAWallEndsAtOnce)
{
    // The bone is a child of the hero, 1 up and 1 ahead of it, and serves as the draw point for
    // both hands. The wall is placed at z 0.5, before the shot's start at z 1.
    engine::SceneObject& bone = world().createObject("Bone", &main->gameObject());
    bone.transform().setLocalPosition(Vector3(0.0f, 1.0f, 1.0f));
    main->m_trArrowCrateBone = &bone;
    main->m_trArrowCrateBoneR = &bone;
    Wall(Vector3(0.0f, 0.0f, 0.5f), GameLayers::Collider);
    WeaponActor& first = Fire(*main, eWeapon::Dagger, Vector3(0.0f, 1.0f, 1.0f), Vector3::forward());
    // The first firing of a new instance has no machine yet; a second firing of the pooled one meets the wall.
    first.SetStartPosition(Vector3(0.0f, 1.0f, 1.0f), engine::Quaternion::identity(), Vector3::forward(), *main->GetAction(), 10.0f,
                           nullptr, false, nullptr, 0, 0, 0, 1.0, 0.0f, false, false);
    // No step runs between the firing and this check, so the change of state has to happen inside
    // SetStartPosition itself.
    EXPECT_TRUE(first.m_cAction->IsState(eAction::ActiveOff));
}

// Arena in PvP mode with one opposing hero. DuelDriver hands out the opponents or the party by the
// flag it is asked with, which makes rival the target of a hero's shot. SetUp replaces the one of
// ArenaTest and calls MotionTest::SetUp directly, with the duel driver already stored in driver.
class DuelArenaTest : public ArenaTest {
protected:
    class DuelDriver : public monstertest::WaveDriver {
    public:
        std::vector<PCActor*> opponents;
        std::vector<PCActorBase*> GetPcList(bool bOpponent) override
        {
            // A vector of PCActor pointers does not convert to one of base pointers, so a new list
            // is built from the iterators at each call. Changing the returned list leaves
            // opponents and party as they are.
            return bOpponent ? std::vector<PCActorBase*>(opponents.begin(), opponents.end())
                             : std::vector<PCActorBase*>(party.begin(), party.end());
        }
    };
    void SetUp() override
    {
        duel = &world().createObject("MainToIngame").addComponent<DuelDriver>();
        driver = duel;
        duel->m_NotNav = true;
        MotionTest::SetUp();
        duel->m_eGameMode = eGameMode::PvP;
        rival = &Hero(3, false);
        rival->m_bEnemy = true;
        rival->m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
        duel->opponents = {rival};
    }
    DuelDriver* duel = nullptr;
    PCActor* rival = nullptr;
};

TEST_F(DuelArenaTest, AHeroShotHitsTheNearestOpposingHeroAtOnceUnlessAnInnerWallStandsBetween)
{
    // One step at speed 10 covers 0.2, so a hit in the first step on a hero 30 away cannot come
    // from flying there.
    rival->transform().setPosition(Vector3(0.0f, 0.0f, 30.0f));
    WeaponActor& shot = Fire(*main, eWeapon::Arrow, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward());
    stepPhysics(1);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].hit.get(), rival);
    EXPECT_NEAR(shot.transform().position().z, 0.0f, 1e-4f) << "the shot does not move in the step of its hit";

    infos.clear();
    // The wall at 20 stands between the shot and the rival at 30. It is on the inner layer, which
    // a flying arrow passes, so this shows the direct hit has a wall test of its own.
    Wall(Vector3(0.0f, 0.0f, 20.0f), GameLayers::InCollider);
    Fire(*main, eWeapon::Arrow, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward());
    stepPhysics(1);
    EXPECT_TRUE(infos.empty());
}

TEST_F(ArenaTest, GroundBurstsHurtOnlyWhereTheyLandEachHeroInReachOnce)
{
    // A ground burst and where it comes down. The reach is the radius around the landing point
    // within which a hero is hurt.
    struct Case {
        eWeapon kind;
        float reach;
        float landing;  // z of the landing point
    };
    for (const Case c : {Case{eWeapon::FireBall, 2.2f, 6.155f}, Case{eWeapon::ParabolaNukeBlueOBJ, 0.5f, 4.8f}}) {
        SCOPED_TRACE(std::string(*EnumToName(c.kind)));
        heroHits.clear();
        main->transform().setPosition(Vector3(0.0f, 0.0f, 2.0f));  // under the flight path
        // The companion stands beside the landing point, 0.05 inside the reach: at x 2.15 for the
        // FireBall and 0.45 for the arc.
        companion->transform().setPosition(Vector3(c.reach - 0.05f, 0.0f, c.landing));
        Victim& thrower = Thrower();
        const std::string path = "Weapon/" + std::string(*EnumToName(c.kind));
        world().resources().addTemplate(path, [c](engine::SceneObject& root) {
            WeaponActor& w = root.addComponent<WeaponActor>();
            w.m_eWeapon = c.kind;
            // The curve falls from 1 to -0.2 and so crosses zero before its end, which brings the
            // arc kind down to the ground within its flight time.
            w.m_AniCurve = engine::AnimationCurve({{0.0f, 1.0f}, {1.0f, -0.2f}});
        });
        // Fire is not used here, because these shots get their flight time between leaving the
        // pool and being fired.
        engine::SceneObject* object = ObjectPoolMgr::Instance()->CrateLineObject(c.kind, false);
        WeaponActor& shot = *object->getComponent<WeaponActor>();
        // Down from height 1 over 0.5 s at 12 units a second: the ground at about 6 ahead.
        shot.SetFlyTime(0.5f, 0.0f, 1.0f);
        // The FireBall is no parabola kind and flies straight, so its direction itself drops 1 for
        // every 6 ahead. The arc kind gets a level direction and takes its fall from the curve.
        const Vector3 down = c.kind == eWeapon::FireBall ? Vector3(0.0f, -1.0f / 6.0f, 1.0f).normalized() : Vector3::forward();
        shot.SetStartPosition(Vector3(0.0f, 1.0f, 0.0f), engine::Quaternion::identity(), down, *thrower.GetAction(), 12.0f, nullptr,
                              false, nullptr, 0, 0, 0, 0.0, 0.0f, false, false);
        stepFrames(1);
        Record(shot);
        Fly(shot, 150);
        // The main hero at z 2 stands below the path, so a second entry would mean that a burst
        // kind also hits while it is flying.
        ASSERT_EQ(heroHits.size(), 1u) << "the hero under the path is not hit in flight";
        EXPECT_EQ(heroHits[0].hero, companion);
        EXPECT_EQ(heroHits[0].damage, 40.0);
        EXPECT_FALSE(heroHits[0].visible);
        companion->transform().setPosition(Vector3(20.0f, 0.0f, 0.0f));
    }
}

TEST_F(ArenaTest, AMonsterShotReportsVisibilityByThePassThroughLeft)
{
    Victim& thrower = Thrower();
    main->transform().setPosition(Vector3(0.0f, 0.0f, 4.0f));
    // 30 to the side, so the only hero the shot can meet is the main one at z 4.
    companion->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    WeaponActor& once = Fire(thrower, eWeapon::Arrow, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward());
    Fly(once, 60);
    ASSERT_EQ(heroHits.size(), 1u);
    EXPECT_TRUE(heroHits[0].effect);
    EXPECT_FALSE(heroHits[0].visible);
    EXPECT_FALSE(once.gameObject().activeSelf()) << "the standard handler hides it";

    heroHits.clear();
    // With one pass-through left, the report says that the shot stays visible and it flies on past
    // the hero; the shot before had none left and was hidden.
    WeaponActor& on = Fire(thrower, eWeapon::Arrow, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward(), 0, 0, 1);
    Fly(on, 60);
    ASSERT_EQ(heroHits.size(), 1u);
    EXPECT_TRUE(heroHits[0].visible);
    EXPECT_GT(on.transform().position().z, 6.0f) << "it flew on";
}

TEST_F(ArenaTest, WallsReboundEndOrLetTheShotThroughByLayerTagAndKind)
{
    Victim& thrower = Thrower();
    main->transform().setPosition(Vector3(30.0f, 0.0f, 0.0f));
    companion->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    Wall(Vector3(0.0f, 0.0f, 3.0f), GameLayers::Collider);
    Wall(Vector3(0.0f, 0.0f, -3.0f), GameLayers::Collider);
    // Two rebounds between walls at 3 and -3: the arrow turns back at the front wall, again at the
    // rear one, and ends when it meets the front wall a second time.
    WeaponActor& arrow = Fire(thrower, eWeapon::Arrow, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward(), 0, 2);
    std::vector<int> seen;
    // The way is about 15 units, 3 to the first wall and 6 for each crossing, or some 75 steps of
    // 0.2, well within the cap.
    for (int step = 0; step < 200 && !arrow.m_cAction->IsState(eAction::ActiveOff); ++step) {
        stepPhysics(1);
        // Keeps each new value of the counter once. The wall that ends the shot is counted too, so
        // the list runs to 3 although 2 rebounds were granted.
        if (seen.empty() || seen.back() != arrow.iWallReBound) {
            seen.push_back(arrow.iWallReBound);
        }
    }
    EXPECT_TRUE(arrow.m_cAction->IsState(eAction::ActiveOff)) << "the third wall ends it";
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_NEAR(arrow.transform().position().z, 2.9f, 0.25f);
}

TEST_F(ArenaTest, InnerLayerWallsAndPassableTagsAreFlownThroughButStopTheSkillArrow)
{
    Victim& thrower = Thrower();
    main->transform().setPosition(Vector3(30.0f, 0.0f, 0.0f));
    companion->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    Wall(Vector3(0.0f, 0.0f, 2.0f), GameLayers::InCollider);
    Wall(Vector3(0.0f, 0.0f, 4.0f), GameLayers::Collider, "ThrowObjectPass");
    Wall(Vector3(0.0f, 0.0f, 6.0f), GameLayers::Collider, "NextPortal");
    // The three walls are an inner-layer one at 2 and two tagged ones at 4 and 6. Fifty steps of
    // 0.2 reach about z 10, so a z above 8 means that none of them held the arrow.
    WeaponActor& arrow = Fire(thrower, eWeapon::Arrow, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward());
    Fly(arrow, 50);
    EXPECT_GT(arrow.transform().position().z, 8.0f);
    // The skill arrow already ends at the inner-layer wall at 2, so this half tells nothing about
    // how it takes the two tags behind.
    WeaponActor& skill = Fire(thrower, eWeapon::ArrowSkill, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward());
    Fly(skill, 50);
    EXPECT_TRUE(skill.m_cAction->IsState(eAction::ActiveOff));
    EXPECT_LT(skill.transform().position().z, 2.0f);
}

TEST_F(ArenaTest, AGuidedReboundStartsAtTheOwnersGuideLaserHit)
{
    Victim& thrower = Thrower();
    thrower.m_eMonster = eMonster::SkeletonArcher;  // a kind with guide lines
    main->transform().setPosition(Vector3(30.0f, 0.0f, 0.0f));
    companion->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    engine::SceneObject& guide = world().createObject("Guide");
    guide.transform().setForward(Vector3::right());
    EGA_Laser& laser = guide.addComponent<EGA_Laser>();
    // The hit is written by hand, with a point far from the wall the arrow really meets at z 3.
    // The arrow's position after the rebound therefore tells which of the two was used.
    laser.HitInfo.point = Vector3(10.0f, 0.5f, 10.0f);
    // The laser looks along +x, and against a normal of -x that reflects to -x. A rebound off the
    // wall at z 3 would have sent the arrow back along -z instead.
    laser.HitInfo.normal = Vector3(-1.0f, 0.0f, 0.0f);
    laser.HitInfo.collider = Wall(Vector3(10.0f, 0.0f, 20.0f), GameLayers::Collider).getComponent<engine::BoxCollider>();
    thrower.m_listGuidEffect.push_back(&guide);
    Wall(Vector3(0.0f, 0.0f, 3.0f), GameLayers::Collider);
    WeaponActor& arrow = Fire(thrower, eWeapon::Arrow, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward(), 0, 1);
    // The loop also ends when the arrow is switched off without a rebound; the checks below then
    // fail rather than the loop running on.
    while (arrow.iWallReBound == 0 && arrow.gameObject().activeSelf()) {
        stepPhysics(1);
    }
    EXPECT_EQ(arrow.transform().position(), Vector3(10.0f, 0.5f, 10.0f));
    EXPECT_NEAR(arrow.m_vDirection.x, -1.0f, 1e-5f) << "the laser's forward reflected on its hit";
}

// The shipped templates: the trail follows the flight and starts afresh at each firing, the sound child
// plays at each firing, and a hit reports the poison child (kept shown) but not the ice child (hidden by the
// firing).
TEST_F(ArenaTest, AShippedTemplatesTrailSoundAndElementChildrenFollowEachFiring)
{
    ASSERT_EQ(engine::SceneFile::RegisterAssets(world()), 0);
    engine::RecordingMixer& mixer = *world().system<engine::AudioSystem>().recording();
    struct Case {
        eWeapon kind;
        bool poison;
        float x;
    };
    // The third row fires Poison again, 3 to the side. Trail points left over from the first
    // flight at x 0 would then fail the check on x.
    for (const Case c : {Case{eWeapon::Poison, true, 0.0f}, Case{eWeapon::IceMissileOBJ, false, 0.0f}, Case{eWeapon::Poison, true, 3.0f}}) {
        SCOPED_TRACE(std::string(*EnumToName(c.kind)) + " at x " + std::to_string(c.x));
        Foe(Vector3(c.x, 0.0f, 6.0f));
        // Cleared before the firing, so that the first record read below belongs to this shot and
        // not to the one before.
        mixer.clear();
        infos.clear();
        WeaponActor& shot = Fire(*main, c.kind, Vector3(c.x, 1.0f, 0.0f), Vector3::forward());
        engine::TrailRenderer* trail = shot.gameObject().getComponent<engine::TrailRenderer>();
        ASSERT_NE(trail, nullptr);
        for (int frame = 0; frame < 60 && infos.empty(); ++frame) {
            stepFrames(1);
        }
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0].bPoison, c.poison);
        EXPECT_FALSE(infos[0].bIce);
        EXPECT_FALSE(infos[0].bFire);
        ASSERT_GE(mixer.records().size(), 1u) << "the sound child plays at the firing";
        EXPECT_EQ(mixer.records().front().play.clip, "LanceShot");
        ASSERT_GE(trail->positionCount(), 3);
        for (const auto& point : trail->points()) {
            EXPECT_NEAR(point.position.x, c.x, 1e-4f) << "only this flight's points";
        }
        EXPECT_GT(trail->points().back().position.z, trail->points().front().position.z + 2.0f);
        infos[0].hit->transform().setPosition(Vector3(0.0f, 0.0f, -60.0f));  // out of the next flights
        shot.gameObject().setActive(false);
    }
}

// A guide laser a monster template carries holds a wall hit once shown, and the shot's wall rebound then starts
// at it; a laser never shown holds none, and the shot reflects where it met the wall.
TEST_F(ArenaTest, AShippedGuideLaserAnchorsTheReboundOnlyOnceItHasMetAWall)
{
    ASSERT_EQ(engine::SceneFile::RegisterAssets(world()), 0);
    Victim& thrower = Thrower();
    thrower.m_eMonster = eMonster::SkeletonProArcher;
    main->transform().setPosition(Vector3(30.0f, 0.0f, 0.0f));
    companion->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    // The archer template's lasers, moved onto the firing monster.
    engine::SceneObject* model = world().instantiate("Monster/SkeletonProArcher/SkeletonProArcher");
    ASSERT_NE(model, nullptr);
    // A copy of the template's list, since the same three lasers are given to the thrower below.
    const std::list<engine::Ref<engine::SceneObject>> lasers = model->getComponent<MonsterActor>()->m_listGuidEffect;
    ASSERT_EQ(lasers.size(), 3u);
    for (const engine::Ref<engine::SceneObject>& laser : lasers) {
        laser->transform().setParent(&thrower.transform());
        laser->transform().setPosition(Vector3(0.0f, 0.5f, 0.0f));
        laser->transform().setRotation(engine::Quaternion::identity());
    }
    // The model is hidden only after its lasers have moved to the thrower, so hiding it does not
    // take them along.
    model->setActive(false);
    thrower.m_listGuidEffect = lasers;
    Wall(Vector3(0.0f, 0.0f, 3.0f), GameLayers::Collider);

    // Fires an arrow along x 2 and returns where it is right after its first wall rebound. The
    // lasers sit at x 0, so the x of the result tells whether the rebound began at the arrow or at
    // a laser's hit.
    const auto firstRebound = [&] {
        WeaponActor& arrow = Fire(thrower, eWeapon::ProArrow, Vector3(2.0f, 0.5f, 0.0f), Vector3::forward(), 0, 2);
        while (arrow.iWallReBound == 0 && arrow.gameObject().activeSelf()) {
            stepPhysics(1);
        }
        const Vector3 at = arrow.transform().position();
        arrow.gameObject().setActive(false);
        return at;
    };
    EXPECT_NEAR(firstRebound().x, 2.0f, 1e-4f) << "a hidden laser holds no hit: the shot reflects where it is";

    engine::SceneObject& first = *lasers.front();
    first.setActive(true);
    // The laser needs to run for its hit to be filled in; being switched on is not enough by
    // itself, so frames are stepped before the collider is checked.
    stepFrames(2);
    ASSERT_TRUE(first.getComponent<EGA_Laser>()->HitInfo.collider);
    stepSeconds(1.0);
    EXPECT_FALSE(first.activeSelf()) << "the beam fades and switches itself off, keeping its hit";
    const Vector3 guided = firstRebound();
    EXPECT_NEAR(guided.x, 0.0f, 1e-4f);
    EXPECT_NEAR(guided.z, 2.9f, 1e-3f);
}

TEST_F(ArenaTest, AShieldShattersIntoThreeShardsAtItsLastWallUnlessItsOwnerIsDead)
{
    // The shards are made when the shield breaks and do not come through Fire, which would
    // register their templates, so these have to exist before the shield flies.
    for (eWeapon kind : {eWeapon::Shield2, eWeapon::ShieldBoss2}) {
        world().resources().addTemplate("Weapon/" + std::string(*EnumToName(kind)),
                                        [kind](engine::SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = kind; });
    }
    Victim& thrower = Thrower();
    main->transform().setPosition(Vector3(0.0f, 0.0f, -10.0f));
    companion->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    Wall(Vector3(0.0f, 0.0f, 3.0f), GameLayers::Collider);
    WeaponActor& shield = Fire(thrower, eWeapon::Shield, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward());
    Fly(shield, 30);
    std::vector<float> angles;
    for (WeaponActor* piece : world().findObjectsOfType<WeaponActor>(false)) {
        if (piece->m_eWeapon == eWeapon::Shield2 && piece->gameObject().activeSelf()) {
            EXPECT_FLOAT_EQ(piece->m_fSpeed, 4.5f);
            // Angles are measured from -z, the way from the wall back to the main hero at z -10,
            // so the fan shows as one shard straight at the hero and one 35 degrees to each side.
            angles.push_back(Single::Physics()->GetAngleToPosition(Vector3(0.0f, 0.0f, -1.0f), piece->m_vDirection, true));
        }
    }
    // The search promises no order for the pieces, so the angles are sorted before they are
    // compared one by one.
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], -35.0f, 0.5f);
    EXPECT_NEAR(angles[1], 0.0f, 0.5f);
    EXPECT_NEAR(angles[2], 35.0f, 0.5f);

    // Shards of the first shield that are still shown would be counted in the second half, so all
    // shots are hidden first.
    for (WeaponActor* piece : world().findObjectsOfType<WeaponActor>(false)) {
        piece->gameObject().setActive(false);
    }
    WeaponActor& late = Fire(thrower, eWeapon::Shield, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward());
    // The owner dies while the shield is already in the air, so the check on the owner has to
    // happen at the wall and not at the firing.
    thrower.m_cAction->ChangeToState(eAction::Die, 0.0f);
    Fly(late, 30);
    int shards = 0;
    for (WeaponActor* piece : world().findObjectsOfType<WeaponActor>(false)) {
        shards += piece->m_eWeapon == eWeapon::Shield2 && piece->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shards, 0);
}

TEST_F(ArenaTest, AnIceTornadoSlidesAlongAWallAndShrinksAway)
{
    Victim& thrower = Thrower();
    main->transform().setPosition(Vector3(30.0f, 0.0f, 0.0f));
    companion->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    Wall(Vector3(0.0f, 0.0f, 1.0f), GameLayers::Collider);
    const Vector3 slant = Vector3(1.0f, 0.0f, 1.0f).normalized();
    WeaponActor& tornado = Fire(thrower, eWeapon::IceTornado, Vector3(0.0f, 0.5f, 0.0f), slant);
    // m_bScale goes up when the tornado touches the wall, which marks the start of the shrinking.
    while (!tornado.m_bScale) {
        stepPhysics(1);
    }
    const Vector3 touched = tornado.transform().position();
    int steps = 1;  // the step that touched the wall shrank it once already
    while (tornado.gameObject().activeSelf() && steps < 40) {
        stepPhysics(1);
        ++steps;
    }
    // Each step multiplies the scale by 0.8. After 17 steps it is about 0.0225, still above the
    // limit of 0.02; after 18 it is about 0.018 and the tornado goes off.
    EXPECT_EQ(steps, 18);
    EXPECT_EQ(tornado.transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_GT(tornado.transform().position().x, touched.x) << "it slid along the wall";
    // The slanted direction pushes towards the wall at z 1 as much as sideways, so a z below 0.9
    // shows that only the sideways part carried on.
    EXPECT_LT(tornado.transform().position().z, 0.9f);
}

TEST_F(ArenaTest, AShotFarFromTheMainHeroIsSwitchedOffAndAnArcThatMissedTheGroundRestarts)
{
    Victim& thrower = Thrower();
    WeaponActor& far = Fire(thrower, eWeapon::Arrow, Vector3(0.0f, 0.5f, 151.0f), Vector3::forward());
    stepPhysics(1);
    EXPECT_FALSE(far.gameObject().activeSelf());

    world().resources().addTemplate("Weapon/ParabolaGrenadeBlueOBJ", [](engine::SceneObject& root) {
        WeaponActor& w = root.addComponent<WeaponActor>();
        w.m_eWeapon = eWeapon::ParabolaGrenadeBlueOBJ;
        w.m_AniCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    });
    engine::SceneObject* object = ObjectPoolMgr::Instance()->CrateLineObject(eWeapon::ParabolaGrenadeBlueOBJ, false);
    WeaponActor& lob = *object->getComponent<WeaponActor>();
    lob.SetFlyTime(0.21f, 1.0f, 2.0f);  // stays above the ground
    lob.SetStartPosition(Vector3(10.0f, 1.0f, 10.0f), engine::Quaternion::identity(), Vector3::right(), *thrower.GetAction(), 1.0f,
                         nullptr, false, nullptr, 0, 0, 0, 0.0, 0.0f, false, false);
    stepFrames(1);
    float last = lob.m_fAccumFlyTime;
    // The flight time grows with every step until the arc restarts, so the first drop ends the
    // loop and last holds the highest value before it.
    for (int step = 0; step < 30 && lob.m_fAccumFlyTime >= last; ++step) {
        last = lob.m_fAccumFlyTime;
        stepPhysics(1);
    }
    // In steps of 0.02, 0.20 is the last value within the 0.21 s of flight. The next would be
    // 0.22, so the time goes back to 0 and the shot to its start height of 1.
    EXPECT_NEAR(last, 0.2f, 1e-4f) << "the last step within the flight time";
    EXPECT_EQ(lob.m_fAccumFlyTime, 0.0f) << "the arc starts again";
    EXPECT_NEAR(lob.transform().position().y, 1.0f, 1e-4f);
}

TEST_F(ArenaTest, DelayedSwitchOffsActOnlyOnTheFiringThatSetThem)
{
    WeaponActor& shot = Fire(*main, eWeapon::Dagger, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward(), 0, 0, 0, 1.0f);
    shot.WaitTimeOff(1.5f, 0.5f);
    stepSeconds(0.45);
    EXPECT_TRUE(shot.m_bOneCollsionCheck);
    stepSeconds(0.1);
    EXPECT_FALSE(shot.m_bOneCollsionCheck) << "unfired it stops hitting at 0.5 s";
    stepSeconds(0.45);
    shot.SetStartPosition(Vector3(0.0f, 1.0f, 0.0f), engine::Quaternion::identity(), Vector3::forward(), *main->GetAction(), 1.0f,
                          nullptr, false, nullptr, 0, 0, 0, 1.0, 0.0f, false, false);  // fired again at 1.0 s
    // This is 2.0 s after the first firing and 1.0 s after the second, so both delays of the first
    // firing have run out by now.
    stepSeconds(1.0);
    EXPECT_TRUE(shot.gameObject().activeSelf()) << "the first firing's 1.5 s switch-off passes it by";
    EXPECT_TRUE(shot.m_bOneCollsionCheck);
    // One second at speed 1 covers about 1 unit from the new start, so the shot was not only shown
    // but kept flying.
    EXPECT_GT(shot.transform().position().z, 0.9f);

    // The counterpart: with the same delays and no second firing, the shot does go off at 1.5 s.
    WeaponActor& plain = Fire(*main, eWeapon::Dagger, Vector3(5.0f, 1.0f, 0.0f), Vector3::forward(), 0, 0, 0, 1.0f);
    plain.WaitTimeOff(1.5f, 0.5f);
    stepSeconds(1.45);
    EXPECT_TRUE(plain.gameObject().activeSelf());
    stepSeconds(0.1);
    EXPECT_FALSE(plain.gameObject().activeSelf());

    WeaponActor& later = Fire(*main, eWeapon::Dagger, Vector3(-5.0f, 1.0f, 0.0f), Vector3::forward(), 0, 0, 0, 1.0f);
    // ActiveOffLater takes only the one delay, here checked 0.1 s after it has run out.
    later.ActiveOffLater(0.3f);
    stepSeconds(0.4);
    EXPECT_FALSE(later.gameObject().activeSelf());
}

TEST_F(ArenaTest, AShotWithoutItsOwnerOrMainHeroSwitchesItselfOff)
{
    Victim& thrower = Thrower();
    WeaponActor& orphan = Fire(thrower, eWeapon::Arrow, Vector3(0.0f, 0.5f, 0.0f), Vector3::forward());
    // The owner is removed at once, so the very next physics step has to cope with a shot whose
    // owner is gone.
    world().destroyImmediate(thrower.gameObject());
    stepPhysics(1);
    EXPECT_FALSE(orphan.gameObject().activeSelf());

    WeaponActor& alone = Fire(*main, eWeapon::Arrow, Vector3(0.0f, 1.0f, 0.0f), Vector3::forward());
    // Only the driver's entry is cleared. The hero's body lives on and fires the shot again, so
    // the switch-off comes from the missing main hero and not from a missing owner.
    Drv().mainHero[0] = nullptr;
    alone.SetStartPosition(Vector3(0.0f, 1.0f, 0.0f), engine::Quaternion::identity(), Vector3::forward(), *main->GetAction(), 1.0f,
                           nullptr, false, nullptr, 0, 0, 0, 1.0, 0.0f, false, false);
    stepPhysics(1);
    EXPECT_FALSE(alone.gameObject().activeSelf());
}

/// A hero body that records the hits it is dealt instead of taking them (no evasion draws).
class CountingHero : public PCActor {
public:
    int hits = 0;
    // Every call counts as one hit whatever its damage and flags. The override changes nothing
    // else in the body, so one hero can be hit case after case.
    void SetDamege(double, bool, double, Actor*, const std::string&, bool, bool, eMonsterType) override { ++hits; }
};

/// The area states of the cone and the flame box, on a monster's projectile, against counting heroes.
class AreaTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        main->gameObject().setActive(false);
        companion->gameObject().setActive(false);
        hero = &Counting(1, true);
        other = &Counting(2, false);
        // The counting heroes take the place of the hidden ones as main hero, in the party and in
        // waves, so that the area states find the same bodies whichever of these they ask.
        Drv().mainHero[0] = hero;
        Drv().party = {hero, other};
        waves->pPCActor = hero;
    }
    CountingHero& Counting(int index, bool isMain)
    {
        engine::SceneObject& object = world().createObject("Counting");
        // The object is inactive while the component is added, so the index and the main flag are
        // set before the body is switched on.
        object.setActive(false);
        CountingHero& body = object.addComponent<CountingHero>();
        body.m_iPcIndex = index;
        body.m_bHero = isMain;
        object.setActive(true);
        body.m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
        return body;
    }
    CountingHero* hero = nullptr;
    CountingHero* other = nullptr;
    WeaponActor& Area(eWeapon kind, Actor& owner)
    {
        // Fired from the origin along +z, so in these tests a hero's z is its distance ahead of
        // the shot and its x the distance to the side.
        return Fire(owner, kind, Vector3(0.0f, 0.0f, 0.0f), Vector3::forward());
    }
    /// Re-arms the shot as a new firing would.
    static void Rearm(WeaponActor& shot) { shot.m_bOneCollsionCheck = true; }
};

TEST_F(AreaTest, TheConeHurtsTheMainHeroInsideItOncePerFiring)
{
    Victim& thrower = Thrower();
    other->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    WeaponActor& cone = Area(eWeapon::IceAttackSkill, thrower);
    struct Case {
        float len;
        float degrees;
        bool hurts;
    };
    // The cone is 9 long and opens 22.5 degrees to each side. 8.9 at 22 degrees is just inside,
    // 9.1 straight ahead is too far, 23 degrees is too wide, and -22 degrees shows that the other
    // side counts as well.
    for (const Case c : {Case{8.9f, 22.0f, true}, Case{9.1f, 0.0f, false}, Case{5.0f, 23.0f, false}, Case{5.0f, -22.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.len) + " " + std::to_string(c.degrees));
        const float rad = c.degrees * 3.14159265f / 180.0f;
        // The angle is measured from +z, so the sine gives x and the cosine z.
        hero->transform().setPosition(Vector3(std::sin(rad) * c.len, 0.0f, std::cos(rad) * c.len));
        // A hit uses up the firing. Without arming the shot again, the last row, which expects a
        // hit after the first row's, would count none.
        Rearm(cone);
        hero->hits = 0;
        stepPhysics(3);
        EXPECT_EQ(hero->hits, c.hurts ? 1 : 0) << "one hit per firing while the hero stays inside";
    }
}

TEST_F(AreaTest, TheFlameBoxHurtsEveryHeroInsideInOneStepAndNeverForAHeroJet)
{
    Victim& thrower = Thrower();
    WeaponActor& jet = Area(eWeapon::FlamethrowerPointyRed, thrower);
    // The box is read from the jet's own attack state, so the sizes checked are those the running
    // machine uses.
    const auto* box = dynamic_cast<BoxCollsionAction*>(jet.m_cAction->GetStateInfo(eAction::ArrowAttck));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->fX, 0.5f);
    EXPECT_EQ(box->fZ, 4.5f);
    struct Case {
        Vector3 at;
        bool hurts;
    };
    // The box reaches 0.5 to each side and 4.5 ahead: x 0.4 with z 4.4 is inside, z 4.6 is past
    // its end, and z -0.1 is behind the jet.
    for (const Case c : {Case{{0.4f, 0.0f, 4.4f}, true}, Case{{0.0f, 0.0f, 4.6f}, false}, Case{{0.0f, 0.0f, -0.1f}, false}}) {
        SCOPED_TRACE(std::to_string(c.at.x) + " " + std::to_string(c.at.z));
        hero->transform().setPosition(c.at);
        // The second hero stays inside in each row, so its hit shows that the box was tested even
        // where the main hero is missed.
        other->transform().setPosition(Vector3(-0.3f, 0.0f, 2.0f));
        hero->hits = other->hits = 0;
        Rearm(jet);
        stepPhysics(1);
        EXPECT_EQ(hero->hits, c.hurts ? 1 : 0);
        EXPECT_EQ(other->hits, 1) << "every hero inside in the same step";
    }
    hero->hits = 0;
    // The jet is not armed again here: its hit on the other hero in the last row has used up the
    // firing, so walking into the box has no effect.
    hero->transform().setPosition(Vector3(0.0f, 0.0f, 2.0f));
    stepPhysics(2);
    EXPECT_EQ(hero->hits, 0) << "a hero entering a step later is not hurt";

    // The other hero still stands at x -0.3 and z 2, inside the box, so a count of 0 is due to the
    // owner being a hero.
    Area(eWeapon::FlamethrowerPointyRed, *hero);
    other->hits = 0;
    stepPhysics(2);
    EXPECT_EQ(other->hits, 0) << "a hero's jet hurts nobody through the box";

    other->transform().setPosition(Vector3(-30.0f, 0.0f, 0.0f));
    hero->transform().setPosition(Vector3(0.2f, 0.0f, 49.5f));
    hero->hits = 0;
    Area(eWeapon::Laserbeam4, thrower);
    stepPhysics(1);
    EXPECT_EQ(hero->hits, 1) << "the beam reaches 50 ahead";
    // The count is not reset after the first beam, so the 1 expected below means that the second
    // beam, with the hero 0.3 to the side, added nothing.
    hero->transform().setPosition(Vector3(0.3f, 0.0f, 10.0f));
    Area(eWeapon::Laserbeam4, thrower);
    stepPhysics(1);
    EXPECT_EQ(hero->hits, 1) << "but only 0.25 to the side";
}

TEST_F(AreaTest, TheShadowShrinksWithHeightAndABeelineObjectReachesItsPointAndGoes)
{
    engine::SceneObject& thrown = world().createObject("Thrown");
    engine::SceneObject& shadow = world().createObject("Shadow", &thrown);
    shadow.addComponent<ThrowShadowController>();
    // The scale falls as the thrown object rises: 0.4 at height -1, 0.32 at 1 and 0.24 at 5.
    for (const auto& [height, scale] : {std::pair{5.0f, 0.24f}, std::pair{-1.0f, 0.4f}, std::pair{1.0f, 0.32f}}) {
        thrown.transform().setPosition(Vector3(2.0f, height, 3.0f));
        stepFrames(1);
        EXPECT_NEAR(shadow.transform().localScale().x, scale, 1e-5f) << height;
        // The shadow is a child of the thrown object, yet stays at height 0.3 below it, so the
        // controller has to place it in world space against its parent's movement.
        EXPECT_EQ(shadow.transform().position(), Vector3(2.0f, 0.3f, 3.0f));
    }

    engine::SceneObject& ring = world().createObject("Ring");
    BeelineObjectMove& move = ring.addComponent<BeelineObjectMove>();
    move.Set_Position(Vector3(0.0f, 1.0f, 50.0f), 6.0f);
    // The Ref turns false when the object is destroyed. After the last frames it is the only thing
    // that may be asked, since ring and move then refer to destroyed objects.
    const engine::Ref<engine::SceneObject> alive(&ring);
    // Five frames must leave the ring somewhere on its way, so a jump straight to the end point
    // would fail here.
    stepFrames(5);
    ASSERT_TRUE(alive);
    EXPECT_GT(ring.transform().position().z, 0.0f);
    EXPECT_LT(ring.transform().position().z, 50.0f);
    stepFrames(10);
    EXPECT_FALSE(alive) << "destroyed at the end of its way";
}

}  // namespace
