// Rotations and vector helpers in the engine's conventions (left-handed, y up, forward +z).

#include <gtest/gtest.h>

#include "engine/core/Math.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Compares by component with a small tolerance, because sines and cosines in float rarely hit
// exact values.
void expectNear(Vector3 a, Vector3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, EulerTurnsTheAxesTheEngineWay)
{
    // A quarter turn about y takes +z to +x, and one about x tips forward down. A right-handed
    // reading of the angles would flip these signs.
    expectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    expectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    expectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(MathTest, EulerAnglesRoundTrip)
{
    // Angles come back within 0 to 360, so inputs use 350 and not -10. Pitch stays away from 90,
    // where several angle triples describe one rotation.
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 10, 300}};
    for (const Vector3 e : cases) {
        expectNear(Quaternion::Euler(e).eulerAngles(), e);
    }
}

TEST(MathTest, LookRotationAndFromTo)
{
    const Quaternion q = Quaternion::LookRotation({1, 0, 1});
    expectNear(q * Vector3::forward(), Vector3(1, 0, 1).normalized());
    expectNear(q * Vector3::up(), Vector3::up());
    // Opposite vectors have a zero cross product and thus no unique axis. Only the turned vector
    // is checked, since any perpendicular axis is valid.
    expectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(), Vector3::back());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(MathTest, AnglesAndHelpers)
{
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {-1, 0, 0}, Vector3::up()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), {1, 0, 0}), 0.0f);
    // Too short for a reliable direction, so the result is zero instead of a unit vector.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    // The short way across the wrap: 350 to 360 to 10 is +20, not -340.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_NEAR(engine::Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

}  // namespace
