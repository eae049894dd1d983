// The physics service's angles, fixed-step integration, homing and ballistics.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/testing/WorldTest.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

namespace {

using engine::Vector3;

// Degrees between two directions.
float degreesBetween(Vector3 a, Vector3 b)
{
    return Vector3::Angle(a, b);
}

bool finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class VoPhysicsSGTMotionTest : public engine::testing::WorldTest {
protected:
    VoPhysicsSGT& p() { return *Single::Physics(); }
    // One homing step with the game's usual arguments.
    void home(Vector3& pos, Vector3& dir, Vector3 target, float speed, bool revision = true, float angle = 0.0f)
    {
        p().GuidedMissile(pos, dir, target, angle, speed, Vector3::zero(), false, revision);
    }
};

TEST_F(VoPhysicsSGTMotionTest, SignedAnglesAboutTheUpAxis)
{
    struct Case {
        Vector3 a;
        Vector3 b;
        bool plan;
        float degrees;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, false, 90.0f},
        {{1, 0, 0}, {0, 0, 1}, false, -90.0f},
        {{0, 0, 0}, {1, 0, 0}, false, 90.0f},  // a zero vector normalises to zero: cosine 0
        {{0, 5, 1}, {1, -3, 0}, true, 90.0f},  // heights dropped
        {{0, 0, 1}, {0, 0, 1}, false, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(p().GetAngleToPosition(c.a, c.b, c.plan), c.degrees, 1e-3f);
    }
    EXPECT_NEAR(p().GetAngleToPosition(Vector3(-1, 0, 0)), -90.0f, 1e-3f);
    EXPECT_NEAR(p().GetRadianToPositon(Vector3(1, 0, 0)), 1.5707963f, 1e-5f);
    EXPECT_NEAR(p().GetAxisAngle({5, 0, 5}, {0, 0, 1}, {6, 0, 5}), 90.0f, 1e-3f);

    // The vector-to-vector form signs by the z of the cross product and has no guard.
    EXPECT_NEAR(p().GetAngleVectorToVector({1, 0, 0}, {0, 1, 0}, false), 90.0f, 1e-3f);
    EXPECT_NEAR(p().GetAngleVectorToVector({0, 1, 0}, {1, 0, 0}, false), -90.0f, 1e-3f);
    EXPECT_NEAR(p().GetAngleVectorToVector({0, 1, 0}, {1, 0, 0}, true), 90.0f, 1e-3f);
    EXPECT_TRUE(std::isnan(p().GetAngleVectorToVector({0, 0, 0}, {1, 0, 0}, true)));
}

TEST_F(VoPhysicsSGTMotionTest, EulerStepsSnapOntoANonZeroTargetOnly)
{
    // 10 units per second for 0.02 s is 0.2: a target 0.1 ahead is passed and taken exactly.
    Vector3 point(0, 0, 0);
    Vector3 speed(0, 0, 10);
    p().CalculationEuler(Vector3::zero(), point, speed, Vector3(0, 0, 0.1f), true);
    EXPECT_EQ(point, Vector3(0, 0, 0.1f));
    point = {0, 0, -0.1f};
    p().CalculationEuler(Vector3::zero(), point, speed, Vector3::zero(), true);  // the zero target never snaps
    EXPECT_NEAR(point.z, 0.1f, 1e-6f);
    point = {0, 0, 0};
    p().CalculationEuler(Vector3::zero(), point, speed, Vector3(0, 0, 0.1f), false);
    EXPECT_NEAR(point.z, 0.2f, 1e-6f);

    Vector3 massPoint;
    Vector3 massSpeed;
    p().CalculationEuler(Vector3(0, 10, 0), massPoint, massSpeed, 2.0f, true);
    EXPECT_NEAR(massSpeed.y, 0.4f, 1e-6f);
    EXPECT_NEAR(massPoint.y, 0.008f, 1e-6f);

    // The stick's spring: power 1000, damping 20, from 1 unit out at rest.
    Vector3 stickSpeed;
    const Vector3 moved = p().CalculationSpring(Vector3::zero(), Vector3(1, 0, 0), stickSpeed, 1000.0f, 20.0f);
    EXPECT_NEAR(stickSpeed.x, -20.0f, 1e-4f);
    EXPECT_NEAR(moved.x, 0.6f, 1e-5f);
}

TEST_F(VoPhysicsSGTMotionTest, HomingTurnsAtMostFourDegreesAStepByDefault)
{
    Vector3 pos;
    Vector3 dir(0, 0, 1);
    home(pos, dir, {10, 0, 0}, 5.0f);
    EXPECT_NEAR(degreesBetween(dir, {0, 0, 1}), 4.0f, 1e-3f);
    EXPECT_NEAR(dir.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(pos.magnitude(), 0.1f, 1e-5f);  // 5 units per second for one step

    // A given angle bounds the turn; a direction needing less faces the target exactly.
    Vector3 dir2(0, 0, 1);
    Vector3 pos2;
    home(pos2, dir2, {10, 0, 0}, 5.0f, true, 30.0f);
    EXPECT_NEAR(degreesBetween(dir2, {0, 0, 1}), 30.0f, 1e-3f);
    Vector3 dir3(0, 0, 1);
    Vector3 pos3;
    home(pos3, dir3, {1, 0, 10}, 5.0f, true, 30.0f);
    EXPECT_NEAR(degreesBetween(dir3, Vector3(1, 0, 10).normalized()), 0.0f, 0.05f);
}

TEST_F(VoPhysicsSGTMotionTest, HomingEndsOnTheTargetWithRevisionAndOvershootsWithout)
{
    Vector3 pos;
    Vector3 dir(0, 0, 1);
    home(pos, dir, {0, 0, 1}, 100.0f, true);  // a step of 2 units
    EXPECT_EQ(pos, Vector3(0, 0, 1));
    Vector3 pos2;
    Vector3 dir2(0, 0, 1);
    home(pos2, dir2, {0, 0, 1}, 100.0f, false);
    EXPECT_NEAR(pos2.z, 2.0f, 1e-5f);

    // Already on the target: nothing changes.
    Vector3 pos3(0, 0, 1);
    Vector3 dir3(1, 0, 0);
    home(pos3, dir3, {0, 0, 1}, 100.0f);
    EXPECT_EQ(pos3, Vector3(0, 0, 1));
    EXPECT_EQ(dir3, Vector3(1, 0, 0));
}

TEST_F(VoPhysicsSGTMotionTest, ATargetNearTheOriginIsSteeredToWithZMinusOneTenth)
{
    Vector3 pos(0, 0, 1);
    Vector3 dir(0, 0, -1);
    home(pos, dir, {0.05f, 0, 0}, 1000.0f, true, 90.0f);
    EXPECT_EQ(pos, Vector3(0.05f, 0, -0.1f));
}

TEST_F(VoPhysicsSGTMotionTest, PointingExactlyAwayTurnsAboutUpWithoutNaN)
{
    Vector3 pos;
    Vector3 dir(0, 0, -1);
    home(pos, dir, {0, 0, 10}, 1.0f);
    ASSERT_TRUE(finite(dir));
    ASSERT_TRUE(finite(pos));
    EXPECT_NEAR(degreesBetween(dir, {0, 0, -1}), 4.0f, 1e-3f);
    EXPECT_NEAR(dir.y, 0.0f, 1e-6f);
    // It keeps turning and faces the target after half a turn of 4-degree steps.
    for (int i = 0; i < 50; ++i) {
        home(pos, dir, {0, 0, 10}, 1.0f);
    }
    EXPECT_TRUE(finite(dir));
    EXPECT_GT(Vector3::Dot(dir.normalized(), (Vector3(0, 0, 10) - pos).normalized()), 0.99f);

    // Straight down while the target is straight up: the vertical has no use, so it turns about x.
    Vector3 down(0, -1, 0);
    Vector3 at;
    home(at, down, {0, 10, 0}, 1.0f);
    EXPECT_TRUE(finite(down));
    EXPECT_NEAR(degreesBetween(down, {0, -1, 0}), 4.0f, 1e-3f);

    // A zero direction has nothing to turn from: it faces the target and moves.
    Vector3 none;
    Vector3 from;
    home(from, none, {10, 0, 0}, 50.0f);
    EXPECT_EQ(none, Vector3(1, 0, 0));
    EXPECT_NEAR(from.x, 1.0f, 1e-5f);

    // The flat turn has the same fallback.
    const Vector3 flat = p().AxisActorRotation({0, 0, 0}, {0, 0, -1}, {0, 0, 10}, 0.0f);
    EXPECT_TRUE(finite(flat));
    EXPECT_NEAR(degreesBetween(flat, {0, 0, -1}), 4.0f, 1e-3f);
}

TEST_F(VoPhysicsSGTMotionTest, ASideApproachMirrorsTheTargetsReversedHeading)
{
    // The object lies on the target's -z side; the target heads 30 degrees off that line, so the angle
    // doubles to 60 and the direction is the reversed heading mirrored across the line, unturned.
    Vector3 pos(0, 0, -10);
    Vector3 dir(1, 0, 0);
    const Vector3 heading = engine::Quaternion::AngleAxis(30.0f, Vector3::up()) * Vector3(0, 0, -1);
    p().GuidedMissile(pos, dir, {0, 0, 0}, 0.0f, 10.0f, heading, false, true);
    EXPECT_NEAR(dir.x, -0.5f, 1e-5f);
    EXPECT_NEAR(dir.z, 0.8660254f, 1e-5f);
    EXPECT_NEAR(pos.x, -0.1f, 1e-5f);
    // A heading within 10 degrees of the line leaves the ordinary homing turn.
    Vector3 pos2(0, 0, -10);
    Vector3 dir2(1, 0, 0);
    const Vector3 near = engine::Quaternion::AngleAxis(5.0f, Vector3::up()) * Vector3(0, 0, -1);
    p().GuidedMissile(pos2, dir2, {0, 0, 0}, 0.0f, 10.0f, near, false, true);
    EXPECT_NEAR(degreesBetween(dir2, {1, 0, 0}), 4.0f, 1e-3f);
}

TEST_F(VoPhysicsSGTMotionTest, TheFlatTurnTakesTheWholeAngleAndClampsItsOvershoot)
{
    // 4 degrees from +z toward +x, heights ignored.
    const Vector3 r = p().AxisActorRotation({0, 0, 0}, {0, 3, 1}, {10, 0, 0}, 0.0f);
    EXPECT_NEAR(r.y, 0.0f, 1e-6f);
    EXPECT_NEAR(degreesBetween(r, {0, 0, 1}), 4.0f, 1e-3f);
    // 30 degrees asked where 5.7 were needed: x is held at the target's x, z keeps the full turn.
    const Vector3 d = Vector3(1, 0, 10).normalized();
    const Vector3 r2 = p().AxisActorRotation({0, 0, 0}, {0, 0, 1}, {1, 0, 10}, 30.0f);
    EXPECT_NEAR(r2.x, d.x, 1e-5f);
    EXPECT_NEAR(r2.z, std::cos(30.0f * 0.017453292f), 1e-5f);
}

TEST_F(VoPhysicsSGTMotionTest, MoveEstimatesIgnoreHeightAndTruncate)
{
    // 10 units per second: 0.2 a step; 0.58 is 2.9 steps.
    EXPECT_EQ(p().GetTicToMove({0, 0, 0}, {0.58f, 7, 0}, 10.0f), 2);
    EXPECT_EQ(p().GetTicToMove({0, 0, 0}, {0, 0, 0}, 10.0f), 0);
    EXPECT_EQ(p().GetTicToMove({0, 0, 0}, {1, 0, 0}, 0.0f), 0);
    // The direction's flat length scales the speed (0.5 here: 0.1 a step, 5.8 steps).
    EXPECT_EQ(p().GetTicToMove({0, 0, 0}, {0.58f, 0, 0}, {0.5f, 9, 0}, 10.0f), 5);
    EXPECT_EQ(p().GetTicToMove({0, 0, 0}, {0.58f, 0, 0}, {0, 9, 0}, 10.0f), 2);
    EXPECT_FLOAT_EQ(p().GetTimeToMove({0, 5, 0}, {3, 0, 4}, 2.0f), 2.5f);
    EXPECT_FLOAT_EQ(p().GetLenVetor({0, 5, 0}, {3, 0, 4}, true), 5.0f);
    EXPECT_FLOAT_EQ(p().GetLenVetor({0, 0, 0}, {0, 3, 4}, false), 5.0f);
}

TEST_F(VoPhysicsSGTMotionTest, TheBallisticSolverReportsWhenNoLaunchReaches)
{
    EXPECT_FALSE(p().FindAngle(0.0f, {10, 0}, 0.0f, 9.81f).has_value());
    EXPECT_FALSE(p().FindAngle(0.0f, {10, 0}, -3.0f, 9.81f).has_value());
    // Beyond the greatest range v^2 / g (10 at v 9.9, g 9.81): a negative discriminant.
    EXPECT_FALSE(p().FindAngle(0.0f, {20, 0}, 9.9f, 9.81f).has_value());
    // Straight above: the cosine works out to exactly 0 and is returned as 1e-15.
    const auto up = p().FindAngle(0.0f, {0, 5}, 20.0f, 9.81f);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(*up, 1e-15f);
    // A target on the source itself has no number for an answer: no solution.
    EXPECT_FALSE(p().FindAngle({1, 2, 3}, {1, 2, 3}, 10.0f, 9.81f).has_value());
    // Level ground at range 5 with v 10, g 10: sin(2a) = 0.5, the flat root is 15 degrees.
    const auto level = p().FindAngle(0.0f, {5, 0}, 10.0f, 10.0f);
    ASSERT_TRUE(level.has_value());
    EXPECT_NEAR(*level, std::cos(15.0f * 0.017453292f), 1e-4f);
}

TEST_F(VoPhysicsSGTMotionTest, TheSelfCheckShotLandsOnItsTarget)
{
    const Vector3 source(1234, 2, 5678);
    const Vector3 target = source + Vector3(56, -2, 78);
    const float mass = -10.0f / p().Gravity.y;
    const auto shot = p().FindSpeed(source, target, 67.0f, p().Gravity, mass);
    ASSERT_TRUE(shot.has_value());
    EXPECT_NEAR(shot->first.magnitude(), 67.0f, 1e-3f);
    EXPECT_GT(shot->first.y, 0.0f);
    const Vector3 landing = p().GetPosToZeroHeight(source, shot->first, p().Gravity, mass);
    EXPECT_NEAR(landing.x, target.x, 0.05f);
    EXPECT_NEAR(landing.z, target.z, 0.05f);
    EXPECT_FLOAT_EQ(landing.y, 0.0f);
    // The flight time is the ground distance over the horizontal speed.
    const float ground = std::sqrt(56.0f * 56.0f + 78.0f * 78.0f);
    EXPECT_NEAR(shot->second, ground / std::sqrt(shot->first.x * shot->first.x + shot->first.z * shot->first.z), 1e-3f);

    p().test_FindSpeed();
    const auto lines = logLines(engine::LogKind::Log);
    int found = 0;
    for (const std::string& line : lines) {
        for (const char* head : {"speed   : ", "velocity: ", "time: ", "target1 : ", "target2 : "}) {
            found += line.rfind(head, 0) == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(found, 5);
    EXPECT_TRUE(errorLines().empty());
}

}  // namespace
