// The moving attack states: the charge, the wander, the bouncing run, the return flight, the slowing
// spell and the orbiting burner.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "MotionTestSupport.h"
#include "combat/monsters/CircleMoveAttackAction.h"
#include "combat/monsters/CollsionMoveAttackAction.h"
#include "combat/monsters/ComBackFlyAction.h"
#include "combat/monsters/NowPositonToCircleMoveAction.h"
#include "combat/monsters/ReflectionMoveAction.h"
#include "combat/monsters/ShootSlowOBJOnMapAction.h"

namespace {

using engine::Vector3;
using motiontest::Victim;

/// Marks the slowing fields.
class FieldMark : public engine::Component {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<FieldMark>(*this); }
};

// Runs each moving attack as the attack state of a recording monster between walls set up for the
// test. A test builds its walls first, asks for a monster, sets its speed and then enters the
// state, which also waits out the wave's own start of that monster. After that it steps physics
// and watches the state's heading or counter to tell when a wall was met.
class MovingAttackTest : public motiontest::MotionTest {
protected:
    // The heroes are moved far from the origin, so that they are not touched by accident. A test
    // that needs a hero as target or victim brings it back itself.
    void SetUp() override
    {
        MotionTest::SetUp();
        main->transform().setPosition({40.0f, 0.0f, 40.0f});
        companion->transform().setPosition({41.0f, 0.0f, 40.0f});
    }

    /// A wall 3 deep whose face toward the origin lies at z = `face` (a body's cast starts 0.5 behind it,
    /// so a thin wall would still stand in the way of the step away from it).
    engine::SceneObject& ThickWall(float face, int layer = GameLayers::Collider)
    {
        // Half the depth of 3 is added on the side away from the origin, so a face at -1.5 gives a
        // centre at -3 and the corridor between the two faces stays 3 wide.
        engine::SceneObject& wall = Wall({0.0f, 0.0f, face + (face < 0.0f ? -1.5f : 1.5f)}, layer);
        wall.getComponent<engine::BoxCollider>()->setSize({10.0f, 4.0f, 3.0f});
        return wall;
    }

    /// Walls with faces at z = -1.5 and z = 1.5.
    void Corridor()
    {
        ThickWall(-1.5f);
        ThickWall(1.5f);
        stepPhysics();
    }

    /// The monster's machine gets `state` under Attck and enters it.
    template <class S, class... Args>
    S& Enter(Victim& monster, Args... args)
    {
        stepSeconds(1.2);  // past the wave's own start of the new monster
        // The cast is sound because the state handed back is the one just created. The machine
        // owns it, so the reference holds only as long as the monster keeps this machine.
        auto& state = static_cast<S&>(
            monster.m_cAction->CreateState(std::make_unique<S>(eAction::Attck, "", monster.m_cAction.get(), args...)));
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        return state;
    }

    /// Physics steps until the monster leaves Attck (at most `limit`), counting the turns of its heading.
    template <class S>
    int WallsUntilItLeaves(Victim& monster, S& state, int limit)
    {
        int walls = 0;
        Vector3 before = state.m_vDirection;
        for (int i = 0; i < limit && monster.m_cAction->IsState(eAction::Attck); ++i) {
            stepPhysics();
            // A heading that turns by more than 60 degrees in one step counts as a wall; a bounce
            // from 45 degrees, for example, gives a dot product of 0. The wall that ends the
            // attack may leave the heading as it was, so leaving the state counts as well.
            if (Vector3::Dot(before, state.m_vDirection) < 0.5f || !monster.m_cAction->IsState(eAction::Attck)) {
                ++walls;
            }
            before = state.m_vDirection;
        }
        return walls;
    }
};

TEST_F(MovingAttackTest, AChargeEndsAtTheWallAfterItsBounces)
{
    Corridor();
    struct Case {
        int iCount;
        int walls;  // the wall that ends it
    };
    // A count of 2 allows two bounces and ends at the third wall, while a count of 0 ends at the
    // first.
    for (const Case& c : {Case{2, 3}, Case{0, 1}}) {
        SCOPED_TRACE(c.iCount);
        Victim& monster = Foe({0.0f, 0.0f, 0.0f});
        monster.m_MonsterData->AttackSpeed = 5.0f;
        auto& charge = Enter<CollsionMoveAttackAction>(monster, eAction::Idle, 1.0f, false, c.iCount, -1.0f);
        // The helper that makes the monster switches this flag on, so finding it off shows that
        // entering the charge cleared it.
        EXPECT_FALSE(monster.m_bIsCollision);
        EXPECT_EQ(WallsUntilItLeaves(monster, charge, 500), c.walls);
        EXPECT_TRUE(monster.m_cAction->IsState(eAction::Idle));
        // Takes the finished monster out of play before the next case puts another one on the same
        // spot.
        monster.gameObject().setActive(false);
    }
}

TEST_F(MovingAttackTest, AChargingBossReAimsAtTheHeroAtEachWall)
{
    Corridor();
    Victim& boss = Foe({0.0f, 0.0f, 0.0f}, true);
    boss.m_MonsterData->AttackSpeed = 5.0f;
    // The hero stands along the corridor, at a right angle to the walls' normal. Aiming at it
    // gives an x of nearly 1, which a plain reflection of a slanted heading would not.
    main->transform().setPosition({30.0f, 0.0f, 0.0f});
    auto& charge = Enter<CollsionMoveAttackAction>(boss, eAction::Idle, 1.0f, false, -1, -1.0f);
    // Stops at the first change of the counter, or after 40 steps if no wall is met; the assertion
    // below tells the two apart. The counter starts below zero and goes on falling, from -1 to -2.
    for (int i = 0; i < 40 && charge.m_iCount == -1; ++i) {
        stepPhysics();
    }
    ASSERT_EQ(charge.m_iCount, -2) << "one wall";
    EXPECT_NEAR(charge.m_vDirection.x, 1.0f, 0.05f) << "toward the hero, not reflected";
}

TEST_F(MovingAttackTest, AChargeHitsTheHeroOncePerLegAndLobsPoisonVolleys)
{
    // The charge makes its shots from this template, so it must be known before the attack is
    // entered.
    world().resources().addTemplate("Weapon/Poison2", [](engine::SceneObject& root) {
        root.addComponent<WeaponActor>().m_eWeapon = eWeapon::Poison2;
    });
    Corridor();
    Victim& monster = Foe({0.0f, 0.0f, 0.0f});
    monster.m_MonsterData->AttackSpeed = 5.0f;
    monster.m_MonsterData->Attack1 = 10.0;
    // The hero stands in the middle of the corridor, in the way of every leg.
    main->transform().setPosition({0.3f, 0.0f, 0.0f});
    auto& charge = Enter<CollsionMoveAttackAction>(monster, eAction::Idle, 1.0f, false, -1, 2.5f);
    const double hp = main->Get_HP();
    int walls = 0;
    int hits = 0;
    std::vector<int> volleys;
    // The volleys' firings, noted as they are made: the shots land or meet the walls and their pool
    // objects fly again in the next volley.
    std::map<const WeaponActor*, int> generations;
    std::vector<WeaponActor*> shots;
    std::vector<Vector3> directions;
    for (int step = 1; step <= 260; ++step) {
        const int count = charge.m_iCount;
        const double before = main->Get_HP();
        stepPhysics();
        // Walls, hits and volleys are read from what one step changed: the bounce counter, the
        // hero's HP, and the throw timer standing at its full 2.5 again. The values before the
        // step must therefore be taken first.
        walls += charge.m_iCount != count ? 1 : 0;
        hits += main->Get_HP() < before ? 1 : 0;
        if (std::fabs(charge.m_fAccumCrateThrowTime - 2.5f) < 1e-6f) {
            volleys.push_back(step);
        }
        for (WeaponActor* shot : world().findObjectsOfType<WeaponActor>(true)) {
            int& seen = generations[shot];
            // A firing number that differs from the last one seen means a new shot, even if the
            // object has flown before. The heading is copied at that moment, because a later
            // firing of the same object overwrites it.
            if (shot->m_iFireGeneration != seen) {
                seen = shot->m_iFireGeneration;
                shots.push_back(shot);
                directions.push_back(shot->m_vDirection);
            }
        }
    }
    EXPECT_GE(walls, 5);
    // There is one more leg than there are walls, since the first leg starts in mid-corridor, and
    // the last leg may end before its hit. The hits are therefore equal to the walls or one more.
    EXPECT_GE(hits, walls) << "each leg hits once";
    EXPECT_LE(hits, walls + 1);
    EXPECT_NEAR(hp - main->Get_HP(), hits * 10.0 * 0.9, 1e-4);
    ASSERT_EQ(volleys.size(), 2u);
    // At 0.02 s a step, 2.5 s are 125 steps, and the rounding left in the countdown costs one step
    // more.
    EXPECT_EQ(volleys[0], 126) << "2.5 s after entry (the countdown ends a hair above 0 at step 125)";
    EXPECT_NEAR(volleys[1] - volleys[0], 125, 1) << "and every 2.5 s after";

    // Two volleys of five shots each. The loop below checks the first five, which spread evenly at
    // 360 / 5 = 72 degrees, starting along +z.
    ASSERT_EQ(shots.size(), 10u);
    for (int i = 0; i < 5; ++i) {
        const WeaponActor& shot = *shots[static_cast<size_t>(i)];
        const Vector3 direction = directions[static_cast<size_t>(i)];
        const float angle = 72.0f * static_cast<float>(i) * engine::Mathf::Deg2Rad;
        EXPECT_NEAR(direction.x, std::sin(angle), 1e-4f) << i;
        EXPECT_NEAR(direction.z, std::cos(angle), 1e-4f) << i;
        EXPECT_FLOAT_EQ(shot.m_fFlyTime, 2.0f);
        EXPECT_FLOAT_EQ(shot.m_fMaxY, 5.0f);
        EXPECT_FLOAT_EQ(shot.transform().position().y, 0.5f);
        EXPECT_TRUE(shot.m_bHomming);
        EXPECT_FLOAT_EQ(shot.m_fSpeed, 5.0f);
    }
}

TEST_F(MovingAttackTest, AWanderTurnsByGrowingStepsToTheFirstFreeHeading)
{
    // Probes of length 2 from the origin: 0, 5, 15 and 30 degrees reach the wall at z = 1.5, 50 does not.
    ThickWall(1.5f);
    stepPhysics();
    Victim& monster = Foe({0.0f, 0.0f, 0.0f});
    monster.m_MonsterData->MoveSpeed = 2.0f;
    stepSeconds(1.2);  // the wave's own start of the monster draws first
    RandomSource::Script({0.0, 0.0});  // the least time (1 s) and heading 0
    auto& wander = Enter<NowPositonToCircleMoveAction>(monster, eAction::None, 10.0f, 1.0f);
    // At 30 degrees the probe still reaches z = 2 * cos 30 = 1.73, past the wall at 1.5; at 50
    // degrees it reaches only 1.29. The steps between the tried headings grow by 5 degrees each
    // time: 5, 10, 15 and 20.
    EXPECT_NEAR(wander.m_vDirection.x, std::sin(50.0f * engine::Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(wander.m_vDirection.z, std::cos(50.0f * engine::Mathf::Deg2Rad), 1e-4f);
    // 52 steps are 1.04 s, just past the scripted time of 1 s.
    stepPhysics(52);
    EXPECT_TRUE(monster.m_cAction->IsState(eAction::Idle)) << "None goes to Idle once the time is out";
    EXPECT_GT(monster.transform().position().x, 0.5f);
}

TEST_F(MovingAttackTest, ABouncingRunLeavesAfterItsCountOrNever)
{
    Corridor();
    Wall({0.0f, 0.0f, 8.0f}, GameLayers::InCollider);
    main->transform().setPosition({0.0f, 0.0f, 10.0f});  // behind an obstacle: every bounce reflects
    companion->transform().setPosition({1.0f, 0.0f, 11.0f});
    stepPhysics();
    struct Case {
        eAction next;
        int walls;  // walls met before it leaves; -1: still running after 600 steps
    };
    // A count of 3 lets the run bounce three times and leave at the fourth wall. With None as the
    // next state it keeps bouncing long after the count is used up.
    for (const Case& c : {Case{eAction::Idle, 4}, Case{eAction::None, -1}}) {
        Victim& monster = Foe({0.0f, 0.0f, 0.0f});
        monster.m_MonsterData->MoveSpeed = 5.0f;
        auto& run = Enter<ReflectionMoveAction>(monster, 1.0f, c.next, 3);
        EXPECT_NE(run.pPCActor.get(), nullptr);
        int walls = 0;
        for (int i = 0; i < 600 && monster.m_cAction->IsState(eAction::Attck); ++i) {
            const int count = run.m_iCount;
            stepPhysics();
            // One step adds at most one wall, even when the counter changes and the state ends
            // together.
            walls += (run.m_iCount != count || !monster.m_cAction->IsState(eAction::Attck)) ? 1 : 0;
        }
        if (c.walls < 0) {
            EXPECT_TRUE(monster.m_cAction->IsState(eAction::Attck));
            EXPECT_GT(walls, 10);
        } else {
            EXPECT_EQ(walls, c.walls);
            EXPECT_TRUE(monster.m_cAction->IsState(c.next));
        }
        monster.gameObject().setActive(false);
    }
}

TEST_F(MovingAttackTest, AReturnFlightPassesWallsAndStopsNearItsStopPoint)
{
    Wall({0.0f, 0.0f, 4.0f}, GameLayers::Collider);
    stepPhysics();
    Victim& monster = Foe({20.0f, 0.0f, 20.0f});
    // Entering the state moves the monster from its place at (20, 0, 20) to the start point at
    // once, before any physics step.
    Enter<ComBackFlyAction>(monster, Vector3(0.0f, 3.0f, 10.0f), Vector3(0.0f, 0.0f, 0.0f), eAction::Idle, 1.0f);
    EXPECT_EQ(monster.transform().position(), Vector3(0.0f, 3.0f, 10.0f));
    // The flight covers 7 * 0.02 = 0.14 per step, so the 9 units down to z = 1 take 65 steps and
    // 200 are ample.
    stepPhysics(200);
    EXPECT_TRUE(monster.m_cAction->IsState(eAction::Idle));
    const Vector3 at = monster.transform().position();
    EXPECT_LT(at.z, 1.0f);
    EXPECT_GT(at.z, 1.0f - 7.0f * 0.02f - 1e-4f) << "the first step within 1 ends it";
    // The height of 3 is kept to the end, so the stop distance of 1 can only be measured on the
    // ground plane; with the height included it would never be reached.
    EXPECT_FLOAT_EQ(at.y, 3.0f);
}

TEST_F(MovingAttackTest, TheSlowingSpellScattersFourFieldsAroundTheWorldOrigin)
{
    world().resources().addTemplate("Effect/SlowOBJ", [](engine::SceneObject& root) { root.addComponent<FieldMark>(); });
    // The caster stands far from the origin on purpose: fields scattered around it would fail the
    // bounds below.
    Victim& caster = Foe({30.0f, 0.0f, 30.0f});
    Enter<ShootSlowOBJOnMapAction>(caster);
    // No step is run after the attack is entered, so all four fields must have been made on entry.
    const std::vector<FieldMark*> fields = world().findObjectsOfType<FieldMark>();
    ASSERT_EQ(fields.size(), 4u);
    for (const FieldMark* field : fields) {
        const Vector3 at = field->transform().position();
        EXPECT_LE(std::fabs(at.x), 4.0f);
        EXPECT_LE(std::fabs(at.z), 6.0f);
        EXPECT_FLOAT_EQ(at.y, 0.2f);
    }
}

TEST_F(MovingAttackTest, TheOrbitBurnsAndPoisonsLiveMonstersNotThroughAnObstacle)
{
    engine::SceneObject& orb = world().createObject("Orb");
    orb.transform().setPosition({0.0f, 0.0f, 0.0f});
    CircleMoveAttackAction& burner = orb.addComponent<CircleMoveAttackAction>();
    burner.bFire = true;
    burner.bPoison = true;
    Victim& monster = Foe({1.0f, 0.0f, 0.0f});  // within 0.3 + its body size 1.5
    struct Case {
        const char* name;
        bool wall, dead;
        bool touched;
    };
    for (const Case& c : {Case{"behind an obstacle", true, false, false}, Case{"dead", false, true, false},
                          Case{"in reach", false, false, true}}) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* wall = c.wall ? &Wall({0.5f, 0.0f, 0.0f}, GameLayers::InCollider) : nullptr;
        if (wall != nullptr) {
            // Turned so that it stands across the line between the orb and the monster instead of
            // running along it.
            wall->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        }
        stepPhysics();
        // HP and both flags are set again for each case and only after the physics step, so that
        // what is checked comes from the direct call below. A touch switches both flags off.
        monster.m_MonsterData->HP = c.dead ? 0.0 : 100.0;
        monster.bFireArrow = true;
        monster.bPoisonArrow = true;
        burner.FixedUpdate();
        EXPECT_EQ(!monster.bFireArrow, c.touched);
        EXPECT_EQ(!monster.bPoisonArrow, c.touched);
        if (wall != nullptr) {
            // Removed at once, because the next case must find the line to the monster free.
            world().destroyImmediate(*wall);
        }
    }
}

}  // namespace
