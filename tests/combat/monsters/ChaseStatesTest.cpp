// The monster's chase of a hero over the mesh, and the leap with its one landing hit.

#include <gtest/gtest.h>

#include "AttackStateTestSupport.h"
#include "combat/monsters/PcTargetRunAction.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationWorld.h"

namespace {

using attacktest::AttackStateTest;
using engine::Vector3;

// Checks how a monster closes in on a hero: the chase over a mesh, the leap's movement window and
// single hit, and eyes that follow the hero. The chase tests share one path: SetUp builds the
// ground, Chaser creates the monster and records its standing height, and Put places the hero at
// that height. Call Chaser before Put, or the hero is placed with height 0 and the 3D distances
// shift. Steps are driven by hand through OnFixedUpdate, so distance or clip time is exact at each
// check.
class ChaseStateTest : public AttackStateTest {
protected:
    /// Puts the main hero at `at`, raised to the monster's height on the mesh.
    void Put(Vector3 at) { main->transform().setPosition(at + Vector3(0.0f, ground, 0.0f)); }
    // Written by Chaser and read by Put. It stays 0 until a monster has been placed on the mesh.
    float ground = 0.0f;

    void SetUp() override
    {
        // This local geometry hides the float field of the same name inside SetUp; the field keeps
        // its 0 here.
        engine::NavMeshGeometry ground;
        ground.addBox({0, -0.5f, 0}, {20, 0.5f, 20}, engine::Quaternion::identity(), engine::NavGeometryKind::Ground);
        // The mesh is built before the base SetUp creates the heroes. If building fails, the fatal
        // assertion makes GoogleTest skip the test body, so no test runs with main still null.
        ASSERT_TRUE(world().system<engine::NavigationWorld>().buildNavMesh(ground));
        AttackStateTest::SetUp();
        if (engine::NavAgent* agent = main->m_pNavi.get()) {
            agent->setEnabled(false);  // the hero stands unless a test says otherwise
        }
    }
    /// A monster at `at` with an agent and a chase of closing distance 3 registered as Run.
    PcTargetRunAction& Chaser(MonsterActor*& out, Vector3 at, std::optional<std::vector<eAction>> list = std::nullopt)
    {
        MonsterActor& monster = Mob(at);
        // Mob leaves the agent switched off; the chase needs it on to steer.
        monster.m_pNavi->setEnabled(true);
        // A bare state, so that a list naming Attck2 has something to switch to.
        monster.m_cAction->CreateState(std::make_unique<ActionState>(eAction::Attck2, "", monster.m_cAction.get()));
        out = &monster;
        ground = monster.GetPosition(false).y;  // the agent stands the monster on the mesh
        // With no list, Attck is the state the chase switches to; a list replaces that single
        // choice with a draw.
        return Install<PcTargetRunAction>(monster, eAction::Run, eAction::Attck, std::move(list), 3.0f, 1.0f, 1.0f, false);
    }
};

TEST_F(ChaseStateTest, EntrySwitchesAtTheDistanceTheChaseOnlyBelowItIn3D)
{
    MonsterActor* monster = nullptr;
    PcTargetRunAction& run = Chaser(monster, {0.0f, 0.0f, 0.0f});
    Put({0.0f, 0.0f, 3.0f});
    monster->m_cAction->ChangeToState(eAction::Run, 0.0f);
    // A change inside an entry is recorded as the previous state; the chase stays current for its step.
    EXPECT_EQ(monster->m_cAction->m_eBeforeStateID, eAction::Attck) << "at most m_fCheckLen at entry";
    EXPECT_FALSE(run.m_bRealStart);

    Put({0.0f, 0.0f, 8.0f});
    // Going through Idle first gives Run a fresh entry, now with the hero 8 away and beyond the
    // closing distance of 3.
    monster->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    monster->m_cAction->ChangeToState(eAction::Run, 0.0f);
    ASSERT_EQ(monster->m_cAction->m_eStateID, eAction::Run);
    EXPECT_TRUE(run.m_bRealStart);
    EXPECT_TRUE(monster->m_bIsCollision);
    EXPECT_FALSE(monster->m_pNavi->isStopped());
    Put({0.0f, 0.0f, 3.0f});
    run.OnFixedUpdate(eAction::Run);
    EXPECT_EQ(monster->m_cAction->m_eStateID, eAction::Run) << "during the chase the switch needs less";
    // The square root of 2.5² + 2² is about 3.2, so a check on the ground distance of 2 alone
    // would switch here and fail the test.
    Put({0.0f, 2.5f, 2.0f});
    run.OnFixedUpdate(eAction::Run);
    EXPECT_EQ(monster->m_cAction->m_eStateID, eAction::Run) << "2 on the ground, 3.2 in space";
    Put({0.0f, 0.0f, 2.9f});
    run.OnFixedUpdate(eAction::Run);
    EXPECT_EQ(monster->m_cAction->m_eStateID, eAction::Attck);
    EXPECT_TRUE(monster->m_pNavi->isStopped()) << "leaving stops the agent";
}

TEST_F(ChaseStateTest, AListOfAttacksIsDrawnEvenlyAtEachSwitch)
{
    MonsterActor* monster = nullptr;
    Chaser(monster, {}, std::vector<eAction>{eAction::Attck, eAction::Attck2});
    Put({0.0f, 0.0f, 1.0f});
    int first = 0;
    // The hero stands 1 away, so each entry into Run switches at once and makes one draw. An even
    // draw gives about 200 of 400 with a standard deviation of 10, so the bounds lie four
    // deviations out; the fixed seed keeps the result repeatable.
    for (int i = 0; i < 400; ++i) {
        monster->m_cAction->ChangeToState(eAction::Idle, 0.0f);
        monster->m_cAction->ChangeToState(eAction::Run, 0.0f);
        first += monster->m_cAction->m_eBeforeStateID == eAction::Attck ? 1 : 0;
    }
    EXPECT_GT(first, 160);
    EXPECT_LT(first, 240);
}

TEST_F(ChaseStateTest, AStandingHeroWhoseFrontIsOffTheMeshDrawsTheMonsterHalfAUnitTowardIt)
{
    MonsterActor* monster = nullptr;
    PcTargetRunAction& run = Chaser(monster, {10.0f, 0.0f, 0.0f});
    // Facing +x, the point 1.5 in front of the hero is x 21.3, off the mesh. The monster at 10 is
    // then sent only to 10.5. Facing -x, the point is 18.3 and can be used directly.
    Put({19.8f, 0.0f, 0.0f});
    main->transform().setForward({1.0f, 0.0f, 0.0f});
    monster->m_cAction->ChangeToState(eAction::Run, 0.0f);
    run.OnFixedUpdate(eAction::Run);
    EXPECT_NEAR(monster->m_pNavi->destination().x, 10.5f, 0.05f);
    EXPECT_NEAR(monster->m_pNavi->destination().z, 0.0f, 0.05f);

    main->transform().setForward({-1.0f, 0.0f, 0.0f});
    run.OnFixedUpdate(eAction::Run);
    EXPECT_NEAR(monster->m_pNavi->destination().x, 18.3f, 0.05f) << "1.5 in front of it when that is on the mesh";

    // Both heroes are switched off, so that the companion is not left as a target in place of the
    // main hero.
    main->gameObject().setActive(false);
    companion->gameObject().setActive(false);
    monster->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    monster->m_cAction->ChangeToState(eAction::Run, 0.0f);
    EXPECT_EQ(monster->m_cAction->m_eBeforeStateID, eAction::Attck) << "no target at entry: the close state";
    run.OnFixedUpdate(eAction::Run);
    EXPECT_EQ(monster->m_cAction->m_eStateID, eAction::Idle) << "and without one the chase's step goes idle";
}

class LeapTest : public AttackStateTest {};

TEST_F(LeapTest, MovesOnlyInsideItsWindowAndHitsOnceWithinOneAndAHalf)
{
    struct Case {
        float heroLen;
        float lateLen;  // where the hero stands at clip time 0.9
        int hits;
    };
    // The second distance applies from clip time 0.9: a hero out of reach at 1.6 is still hit
    // after coming to 1.2, so the check goes on after the first miss.
    for (const Case c : {Case{1.4f, 1.4f, 1}, Case{1.6f, 1.6f, 0}, Case{1.6f, 1.2f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.heroLen << " then " << c.lateLen);
        MonsterActor& monster = Mob({});
        monster.m_MonsterData->AttackSpeed = 5.0f;
        auto& leap = Install<PcTargetJumpAttackAction>(monster, eAction::Attck, eAction::Idle, 0.05f, 0.33f);
        main->transform().setPosition({0.0f, 0.0f, 5.0f});
        monster.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        EXPECT_FALSE(monster.m_bIsCollision);
        const auto stepAt = [&](float t) {
            At(monster, t);
            leap.OnFixedUpdate(eAction::Attck);
        };
        // The window runs from 0.05 to 0.33 with both ends excluded: no move at 0.05, one step of
        // 5 x 0.02 = 0.1 at 0.2, and none at 0.33.
        stepAt(0.05f);
        EXPECT_FLOAT_EQ(monster.GetPosition(false).z, 0.0f);
        stepAt(0.2f);
        EXPECT_NEAR(monster.GetPosition(false).z, 5.0f * 0.02f, 1e-4f) << "AttackSpeed x one step toward the hero";
        const double before = Taken(*main);
        // Placed relative to where the monster now stands, so the gap is exactly heroLen despite
        // the 0.1 already moved.
        main->transform().setPosition({0.0f, 0.0f, monster.GetPosition(false).z + c.heroLen});
        stepAt(0.33f);
        EXPECT_NEAR(monster.GetPosition(false).z, 5.0f * 0.02f, 1e-4f) << "no move at the window's end";
        stepAt(0.5f);
        main->transform().setPosition({0.0f, 0.0f, monster.GetPosition(false).z + c.lateLen});
        stepAt(0.9f);
        // A further step within reach, which must not add a second hit.
        stepAt(0.95f);
        EXPECT_DOUBLE_EQ(Taken(*main) - before, c.hits * monster.m_MonsterData->Attack1);
        monster.gameObject().setActive(false);
    }
}

TEST_F(AttackStateTest, TheEyesFollowTheHeroAcrossTheirRange)
{
    engine::SceneObject& face = world().createObject("Face");
    face.transform().setPosition({0.0f, 0.0f, 10.0f});
    engine::SceneObject& left = world().createObject("EyeL", &face);
    engine::SceneObject& right = world().createObject("EyeR", &face);
    auto& eyes = face.addComponent<PcTargetEyeMoveController>();
    eyes.m_arrEye = {&left, &right};
    eyes.Start();
    ASSERT_NE(eyes.m_PCActor.get(), nullptr);
    // Start has to find a hero by itself; the test then pins the main one, whose position it
    // controls.
    eyes.m_PCActor = main;
    for (const auto& [x, u] : {std::pair{-4.79f, 0.0f}, std::pair{4.79f, 0.327f}}) {
        main->transform().setPosition({x, 0.0f, 2.0f});
        // Read before Update because Update moves the eye. In the first round it is 10, giving v =
        // 9 / 9 x 0.1645 - 0.045 = 0.1195; in the second the eye already sits 0.6008 nearer, so v
        // is smaller.
        const float ez = left.transform().position().z;  // the first eye's world z before the step
        eyes.Update();
        const float v = (ez - 2.0f + 1.0f) / 9.0f * 0.1645f - 0.045f;
        EXPECT_NEAR(left.transform().localPosition().x, u - 0.41f, 1e-4f);
        EXPECT_NEAR(right.transform().localPosition().x, u + 0.092f, 1e-4f);
        EXPECT_NEAR(right.transform().localPosition().y, v, 1e-4f);
        EXPECT_FLOAT_EQ(left.transform().localPosition().z, -0.6008f);
    }
}

}  // namespace
