// The projectile motion states: blasts, the push, straight flight and its hit callbacks, the aiming
// line and the ring of objects.

#include <gtest/gtest.h>

#include <cmath>

#include "MotionTestSupport.h"
#include "combat/actions/ActiveOffAction.h"
#include "combat/monsters/CircleMove.h"
#include "combat/monsters/CollsionLineThrowAction.h"
#include "combat/monsters/NowAttackAction.h"
#include "combat/monsters/NowCollsionAction.h"
#include "combat/monsters/NowPushAttackAction.h"
#include "combat/monsters/RayToCollsionPointLine.h"
#include "framework/ObjectPoolMgr.h"

namespace {

using engine::Vector3;
using motiontest::Victim;

/// The push machine as its kind builds it.
class PushMachine : public WeaponAction {
public:
    void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor) override
    {
        // The base init runs first, so the machine is set up before states are added to it through
        // this.
        WeaponAction::WeaponInit(animation, pActor);
        // The last argument is the wait in seconds before the push lands. At 0.02 s a physics
        // step, 1.0 makes it due on the 50th step, which the push test counts out.
        CreateState(std::make_unique<NowPushAttackAction>(eAction::ArrowAttck, "", this, 1.0f));
        CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", this));
    }
};

/// The line-throw machine with its acceleration, turn and delay.
class LineMachine : public WeaponAction {
public:
    // Launch forwards its trailing arguments here, in the order acceleration, turn, delay. They
    // are only stored, because the state that needs them cannot be built until WeaponInit has the
    // machine ready.
    LineMachine(float fAcceleratio, float fTrun, float fDelay) : a(fAcceleratio), t(fTrun), d(fDelay) {}
    void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor) override
    {
        WeaponAction::WeaponInit(animation, pActor);
        CreateState(std::make_unique<CollsionLineThrowAction>(eAction::ArrowAttck, "", this, a, t, d));
        CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", this));
    }
    float a, t, d;
};

// Steps are counted by hand in most of these tests, at 0.02 s each, so a time of 0.06 s means the
// third step. Tests that depend on game time or on the physics scene use stepPhysics or
// stepSeconds instead of Step.
class ProjectileMotionTest : public motiontest::MotionTest {
protected:
    /// Runs the shot's own physics step n times (the rest of the world stands still).
    static void Step(WeaponActor& shot, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            shot.FixedUpdate();
        }
    }
};

// With no timing arguments the blast stays armed until a step finds somebody, hits everyone in
// reach in that step and is then spent. The three victims bracket the reach: sqrt(1.4² + 0.5²) =
// 1.49 is inside, 1.6 straight up is outside, so the distance is measured in all three axes.
TEST_F(ProjectileMotionTest, ADefaultBlastHitsAllInReachInOneStepOnceWithoutKnockBack)
{
    Victim& near = Foe({1.0f, 0.0f, 0.0f});
    Victim& edge = Foe({0.0f, 1.4f, 0.5f});  // 1.49 away, heights included
    Victim& far = Foe({0.0f, 1.6f, 0.0f});   // near on the ground, too far up
    // The shot starts 20 away from the group, so the first three steps pass with no target.
    WeaponActor& shot = Launch<NowAttackAction>(*main, {20.0f, 0.0f, 0.0f}, eWeapon::FireNovaRed, 40.0, 0.0f);
    Step(shot, 3);
    EXPECT_TRUE(near.blows.empty()) << "nobody in reach: the blast waits";
    // The flag still being set is what lets the later step hit: an empty step must not use up the
    // single blast.
    EXPECT_TRUE(shot.m_bOneCollsionCheck);

    shot.transform().setPosition({0.0f, 0.0f, 0.0f});
    Step(shot);
    ASSERT_EQ(near.blows.size(), 1u);
    ASSERT_EQ(edge.blows.size(), 1u);
    EXPECT_TRUE(far.blows.empty());
    EXPECT_DOUBLE_EQ(near.blows[0].damage, 40.0);
    EXPECT_FALSE(near.blows[0].critical);
    EXPECT_EQ(near.blows[0].attacker, main);
    EXPECT_TRUE(near.m_cAction->IsState(eAction::Idle)) << "no knock-back";
    // Twenty more steps with both victims still in reach would show a second blow if the blast
    // were not spent by its first hit.
    Step(shot, 20);
    EXPECT_EQ(near.blows.size(), 1u);
}

// The first wave waits for the tic and later ones for the re-hit time, each rounded up to a whole
// step. With 0.05 s two steps give 0.04, too early, so the third fires and the waves come every
// three steps; with 0 they come on consecutive steps.
TEST_F(ProjectileMotionTest, TimedWavesComeEveryTicUntilTheCountIsUsed)
{
    struct Case {
        const char* name;
        float tic, reTime;
        int count;
        std::vector<int> steps;  // physics steps (from 1) at which the target is hit
    };
    std::vector<int> sixty;
    for (int i = 0; i < 60; ++i) {
        sixty.push_back(3 + 3 * i);  // 0.06 s, then each first step at or after 0.05 s
    }
    const Case cases[] = {{"re-hit 0.05", 0.06f, 0.05f, 60, sixty}, {"re-hit 0", 0.06f, 0.0f, 3, {3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Victim& foe = Foe({1.0f, 0.0f, 0.0f});
        // After the speed come the tic, the number of waves, the knock-back speed and the re-hit
        // time. The 9.0 is read back below from the victim's damage state.
        WeaponActor& shot =
            Launch<NowAttackAction>(*main, {0.0f, 0.0f, 0.0f}, eWeapon::ContinuitySword, 7.0, 0.0f, c.tic, c.count, 9.0f, c.reTime);
        std::vector<int> hitAt;
        // The sixtieth wave falls on step 3 + 3 x 59 = 180, so running on to 200 also proves that
        // no sixty-first follows.
        for (int step = 1; step <= 200; ++step) {
            const size_t before = foe.blows.size();
            Step(shot);
            if (foe.blows.size() > before) {
                hitAt.push_back(step);
            }
        }
        EXPECT_EQ(hitAt, c.steps);
        EXPECT_TRUE(foe.m_cAction->IsState(eAction::Damage));
        EXPECT_FLOAT_EQ(foe.m_cAction->m_fDamageMoveSpeed, 9.0f);
        // The knock-back points away from the blast's centre: the victim stands at +x of it, so
        // the direction is +x.
        EXPECT_NEAR(foe.m_vDamageDirection.x, 1.0f, 1e-5f);
        // The next case places its own victim and shot on the same spots, so this pair is taken
        // out of the way first.
        foe.transform().setPosition({50.0f, 0.0f, 50.0f});
        shot.gameObject().setActive(false);
    }
}

// An empty wave is retried after the tic of 0.06 s, not after the re-hit time of 1 s, and leaves
// the count of 2 untouched. Thirty steps are ten such empty tries.
TEST_F(ProjectileMotionTest, ATimedWaveThatFindsNobodyUsesNoCount)
{
    Victim& foe = Foe({10.0f, 0.0f, 0.0f});
    WeaponActor& shot = Launch<NowAttackAction>(*main, {0.0f, 0.0f, 0.0f}, eWeapon::AirAttack, 7.0, 0.0f, 0.06f, 2, 5.0f, 1.0f);
    Step(shot, 30);
    EXPECT_TRUE(foe.blows.empty());
    foe.transform().setPosition({2.0f, 0.0f, 0.0f});  // inside AirAttack's 3.0
    Step(shot, 3);
    EXPECT_EQ(foe.blows.size(), 1u) << "the re-test comes one tic later";
    // The re-hit time of 1 s is 50 steps from the first hit; two more leave room for rounding in
    // the summed step times.
    Step(shot, 52);
    EXPECT_EQ(foe.blows.size(), 2u) << "both waves are still there, the second after the re-hit time";
    // Two further seconds would hold another wave if the count had not run out at two.
    Step(shot, 100);
    EXPECT_EQ(foe.blows.size(), 2u);
}

// A blast owned by a monster follows other rules than the hero's: it ignores the 7.0 it was
// launched with and the count of 1, measures on the ground only, and passes over the companion and
// other monsters even when they stand closer.
TEST_F(ProjectileMotionTest, AMonstersBlastDealsAFlatHundredToTheWaveHeroOnly)
{
    Victim& owner = Foe({30.0f, 0.0f, 0.0f});
    Victim& bystander = Foe({0.5f, 0.0f, 0.0f});
    // The height of 3 would put the hero about 4.0 away in space, outside the reach, so a hit here
    // proves that height is left out.
    main->transform().setPosition({2.7f, 3.0f, 0.0f});  // 2.7 on the ground
    companion->transform().setPosition({1.0f, 0.0f, 0.0f});
    const double hp = main->Get_HP();
    const double companionHp = companion->Get_HP();
    WeaponActor& shot = Launch<NowAttackAction>(owner, {0.0f, 0.0f, 0.0f}, eWeapon::FireCircle, 7.0, 0.0f, 0.5f, 1, 0.0f, 0.0f);
    // The hero's symbol takes 10 % off every hit.
    Step(shot, 26 * 3);
    // Each tic of 0.5 s is 25 steps, and 26 are allowed for rounding. The 78 steps hold three
    // tics, and each costs 100 less 10 %, so 270 in all.
    EXPECT_NEAR(hp - main->Get_HP(), 3 * 90.0, 1e-4) << "every tic, whatever the count";
    EXPECT_DOUBLE_EQ(companion->Get_HP(), companionHp);
    EXPECT_TRUE(bystander.blows.empty());
    main->transform().setPosition({2.9f, 0.0f, 0.0f});
    // These 30 steps carry the clock past the fourth tic with the hero 2.9 away, so the reach of
    // this kind lies between 2.7 and 2.9.
    Step(shot, 30);
    EXPECT_NEAR(hp - main->Get_HP(), 3 * 90.0, 1e-4);
}

// The push is launched with damage 0 and away from the hero, yet deals damage around him: both the
// amount and the centre come from its owner. A boss takes the blow but keeps its state.
TEST_F(ProjectileMotionTest, ThePushKnocksBackAllButBossesWithWholeDamageAfterItsGameTime)
{
    heroAttackRatio = 1.0f;
    Victim& foe = Foe({2.0f, 0.0f, 0.0f});
    Victim& boss = Foe({0.0f, 0.0f, 3.5f}, true);
    Victim& far = Foe({4.5f, 0.0f, 0.0f});
    setTimeScale(0.0f);
    WeaponActor& shot = Launch<PushMachine>(*main, {9.0f, 0.0f, 9.0f}, eWeapon::PushAttack, 0.0, 0.0f);
    stepSeconds(3.0);
    EXPECT_TRUE(foe.blows.empty()) << "no game time passes at scale 0";
    setTimeScale(1.0f);
    // Stops one step short of the 1.0 s wait. The three seconds at scale 0 must have added
    // nothing, or the push would fall in here.
    stepPhysics(49);
    EXPECT_TRUE(foe.blows.empty());
    EXPECT_EQ(shot.transform().position(), main->transform().position()) << "the wave rides on the hero";
    stepPhysics(1);
    ASSERT_EQ(foe.blows.size(), 1u);
    ASSERT_EQ(boss.blows.size(), 1u);
    EXPECT_TRUE(far.blows.empty());
    EXPECT_EQ(foe.blows[0].damage, std::trunc(foe.blows[0].damage));
    EXPECT_GT(foe.blows[0].damage, 0.0);
    EXPECT_EQ(foe.blows[0].attacker, main);
    EXPECT_TRUE(foe.m_cAction->IsState(eAction::Damage));
    EXPECT_FLOAT_EQ(foe.m_cAction->m_fDamageMoveSpeed, 25.0f);
    EXPECT_FALSE(boss.m_cAction->IsState(eAction::Damage));
    stepPhysics(100);
    EXPECT_EQ(foe.blows.size(), 1u) << "one push per entry";

    // A change of game mode before it falls due drops it.
    shot.m_cAction->ChangeToState(eAction::ArrowAttck, 0.0f);
    // Entering the state again has armed a new push. The mode changes during its wait, and 60
    // steps run well past the 50 it needs, so a missing blow means it was dropped and not merely
    // late.
    Drv().m_eGameMode = eGameMode::GoldAttack;
    stepPhysics(60);
    EXPECT_EQ(foe.blows.size(), 1u);
}

// Acceleration makes the speed ratio grow with flight time, so the first step covers 10 x 0.02 x
// 0.02 = 0.004. An acceleration of 0 means no ramp rather than no movement, as the second shot
// shows by flying once its delay is over.
TEST_F(ProjectileMotionTest, FlightRampsUpFromItsFirstRatioAndWaitsOutItsDelay)
{
    WeaponActor& ramp = Launch<LineMachine>(*main, {0.0f, 0.0f, 0.0f}, eWeapon::FireBall, 0.0, 10.0f, 1.0f, 0.0f, 0.0f);
    Step(ramp);
    EXPECT_NEAR(ramp.transform().position().z, 10.0f * 0.02f * 0.02f, 1e-6f) << "speed ratio 0.02 in the first step";

    WeaponActor& late = Launch<LineMachine>(*main, {0.0f, 0.0f, 0.0f}, eWeapon::FireBallBoss, 0.0, 10.0f, 0.0f, 0.0f, 0.7f);
    // 34 steps are 0.68 s, just under the delay of 0.7 s; the three after them reach 0.74 s.
    Step(late, 34);
    EXPECT_EQ(late.transform().position(), Vector3(0.0f, 0.0f, 0.0f));
    Step(late, 3);
    EXPECT_GT(late.transform().position().z, 0.0f);
}

// What a wall does depends on both the shot's kind and the wall's tag: the arrow sticks without an
// effect in an untagged wall, but vanishes with one on a moving object.
TEST_F(ProjectileMotionTest, AWallEndsTheShotByItsKind)
{
    engine::SceneObject& burst = world().createObject("Burst");
    burst.setActive(false);
    struct Case {
        eWeapon kind;
        const char* tag;
        bool lingers;  // in ActiveOff, still shown
        bool effect;
    };
    const Case cases[] = {{eWeapon::Arrow, "Untagged", true, false},
                          {eWeapon::FireBall, "Untagged", false, true},
                          {eWeapon::PoisonBall01, "Untagged", true, true},
                          {eWeapon::WinterPoisonBall01, "Untagged", true, true},
                          {eWeapon::Arrow, "MoveObejct", false, true}};
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    ASSERT_NE(pools, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*EnumToName(c.kind)) + " " + c.tag);
        // Emptied for every case, since an effect left by an earlier one would pass for this
        // case's own.
        pools->m_dicImpactEffect.clear();
        WeaponActor& shot = Launch<LineMachine>(*main, {0.0f, 0.0f, 0.0f}, c.kind, 0.0, 10.0f, 0.0f, 0.0f, 0.0f);
        shot.m_goImpactEffect = &burst;
        engine::PhysicsHit hit;
        hit.point = {0.0f, 0.0f, 2.0f};
        hit.tag = c.tag;
        // The callback is called directly with a made-up hit, so no wall or flight is needed. The
        // shot has to be launched first, as its line state is what binds the callback.
        shot.m_actionCollision(hit);
        EXPECT_EQ(shot.gameObject().activeSelf(), c.lingers);
        EXPECT_EQ(shot.m_cAction->IsState(eAction::ActiveOff), c.lingers);
        EXPECT_EQ(!pools->m_dicImpactEffect["Burst"].empty(), c.effect);
    }
}

// The last three cases draw 0.0, which would pass any chance, so a missing flinch there comes from
// the guard or the shot's flag and not from the roll.
TEST_F(ProjectileMotionTest, AHeroShotFlinchesByChanceAndAlwaysDamages)
{
    struct Case {
        const char* name;
        double draw;  // position of the flinch roll
        bool guard, notKnockBack;
        double carried;
        bool flinch;
    };
    // The relic raises the chance from 0.3 to 0.3 + 50 x 0.3 / 100 = 0.45.
    const Case cases[] = {{"below the raised chance", 0.44, false, false, 30.0, true},
                          {"above it", 0.46, false, false, 30.0, false},
                          {"guarding", 0.0, true, false, 30.0, false},
                          {"no knock-back shot", 0.0, false, true, 30.0, false},
                          {"no carried attack: the hero's own", 0.0, false, false, 0.0, true}};
    bool critical = false;
    // Taken before any shot as the expected damage for the case that carries 0, where the shot
    // falls back on the hero's attack.
    const double heroAttack = main->GetAttack(critical, nullptr, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Victim& foe = Foe({0.0f, 0.0f, 1.0f});
        foe.Defence = c.guard;
        WeaponActor& shot = Launch<LineMachine>(*main, {0.0f, 0.0f, 0.0f}, eWeapon::Arrow, c.carried, 10.0f, 0.0f, 0.0f, 0.0f);
        shot.m_bNotNackBack = c.notKnockBack;
        MonsterCollsionInfo info;
        info.hit = &foe;
        info.m_iAttack = c.carried;
        // The flinch roll takes the first draw, so the order of the two values matters.
        RandomSource::Script({c.draw, 1.0});
        shot.m_actionMonsterCollision(info);
        EXPECT_EQ(foe.m_cAction->IsState(eAction::Damage), c.flinch);
        ASSERT_EQ(foe.blows.size(), 1u);
        EXPECT_DOUBLE_EQ(foe.blows[0].damage, c.carried > 0.0 ? c.carried : heroAttack);
        EXPECT_FALSE(foe.blows[0].critical);
        EXPECT_FALSE(shot.gameObject().activeSelf()) << "no rebound: the shot ends";
        foe.transform().setPosition({50.0f, 0.0f, 50.0f});
    }
    Victim& foe = Foe({0.0f, 0.0f, 1.0f});
    WeaponActor& rebound = Launch<LineMachine>(*main, {0.0f, 0.0f, 0.0f}, eWeapon::Arrow, 5.0, 10.0f, 0.0f, 0.0f, 0.0f);
    MonsterCollsionInfo info;
    info.hit = &foe;
    info.m_iAttack = 5.0;
    info.bRebound = true;
    // No draw is scripted for this hit, so the flinch is left unchecked and just the shot's
    // survival is tested.
    rebound.m_actionMonsterCollision(info);
    EXPECT_TRUE(rebound.gameObject().activeSelf()) << "a rebound flies on";
}

TEST_F(ProjectileMotionTest, AMonsterShotHurtsTheHeroAndTakesItsVisibility)
{
    Victim& owner = Foe({30.0f, 0.0f, 0.0f});
    for (bool visible : {true, false}) {
        WeaponActor& shot = Launch<LineMachine>(owner, {0.0f, 0.0f, 0.0f}, eWeapon::Poison2, 0.0, 4.0f, 0.0f, 0.0f, 0.0f);
        // Read anew in each round, so that the loss is this hit's alone: 25 x 0.9 = 22.5.
        const double hp = main->Get_HP();
        shot.m_actionPcCollision(25.0, false, visible, main);
        EXPECT_NEAR(hp - main->Get_HP(), 25.0 * 0.9, 1e-4) << "less the symbol's 10 %";
        EXPECT_EQ(shot.gameObject().activeSelf(), visible);
        // Visible is passed as true even when the shot was just hidden. If a null hero were not
        // turned away first, the second round would show the shot again.
        shot.m_actionPcCollision(25.0, false, true, nullptr);
        EXPECT_EQ(shot.gameObject().activeSelf(), visible) << "no hero: nothing";
    }
}

TEST_F(ProjectileMotionTest, TheAimingLineStopsAtTheNearestWallOrHasNoLength)
{
    engine::SceneObject& holder = world().createObject("Holder");
    engine::SceneObject& aim = world().createObject("Aim", &holder);
    engine::SceneObject& line = world().createObject("Line", &aim);
    aim.transform().setRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));  // -forward points to +z
    RayToCollsionPointLine& ray = aim.addComponent<RayToCollsionPointLine>();
    ray.m_goLine = &line;
    ray.FixedUpdate();
    EXPECT_FLOAT_EQ(line.transform().localScale().z, 0.0f);

    // The farther wall is created first, so taking the first one made instead of the nearest would
    // give a length near 8.
    Wall({0.0f, 0.0f, 8.0f}, GameLayers::Collider, "ThrowObjectPass");
    Wall({0.0f, 0.0f, 5.0f}, GameLayers::Collider);
    stepPhysics();
    ray.FixedUpdate();
    EXPECT_NEAR(line.transform().localScale().z, 4.9f, 1e-3f) << "the near face of the wall";
    // The line is moved back along its own z by 0.7 of its length: 0.7 x 4.9 = 3.43, negative
    // because the ray runs along -forward.
    EXPECT_NEAR(line.transform().localPosition().z, -0.7f * 4.9f, 1e-3f);
}

// Each element call shows two more objects and spreads all those shown evenly, so after both calls
// four stand 90 degrees apart at radius 2.5, starting at +z and going on to +x.
TEST_F(ProjectileMotionTest, TheRingLaysOutElementPairsAndSpendsInArrayOrder)
{
    engine::SceneObject& ringObject = world().createObject("Ring");
    CircleMove& ring = ringObject.addComponent<CircleMove>();
    for (int i = 0; i < 6; ++i) {
        engine::SceneObject& orb = world().createObject("Orb" + std::to_string(i), &ringObject);
        // All start hidden, so the count below includes just what the two calls have shown.
        orb.setActive(false);
        ring.m_arrObject.push_back(&orb);
    }
    ring.SetPoisonInfo(&main->gameObject());
    ring.SetIceInfo(&main->gameObject());
    int shown = 0;
    for (int i = 0; i < 6; ++i) {
        shown += ring.m_arrObject[i]->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 4);
    const Vector3 expected[] = {{0.0f, 0.0f, 2.5f}, {2.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -2.5f}, {-2.5f, 0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 at = ring.m_arrObject[i]->transform().localPosition();
        EXPECT_NEAR(at.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(at.z, expected[i].z, 1e-4f) << i;
    }

    // Shows all six again. Hiding 1 and 3 by hand then leaves gaps, so the calls below must skip
    // hidden entries and spend 0, 2, 4 and 5 in that order.
    ring.SetInfo(6, 1.0f, &main->gameObject(), 1.0f);
    ring.m_arrObject[1]->setActive(false);
    ring.m_arrObject[3]->setActive(false);
    const bool expectedOff[6][6] = {{true, true, false, true, false, false},
                                    {true, true, true, true, false, false},
                                    {true, true, true, true, true, false},
                                    {true, true, true, true, true, true}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(ring.DelObject());
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(!ring.m_arrObject[i]->activeSelf(), expectedOff[k][i]) << k << " " << i;
        }
    }
    EXPECT_FALSE(ring.DelObject()) << "all six hidden";
}

}  // namespace
