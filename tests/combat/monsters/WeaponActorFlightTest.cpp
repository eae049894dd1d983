// The projectile's own steps that the motion states rely on: straight flight, shrinking away and the
// timed switch-off.

#include <gtest/gtest.h>

#include "combat/actions/WeaponActor.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::Vector3;

// Drives a bare WeaponActor in a test world, with no owner, target or firing behind it. Each test
// takes a shot from Shot(), sets its public fields or calls one of its methods, and then reads the
// result at once or after stepping the world's physics or clock.
class WeaponActorFlightTest : public engine::testing::WorldTest {
protected:
    WeaponActor& Shot()
    {
        engine::SceneObject& body = world().createObject("Shot");
        return body.addComponent<WeaponActor>();
    }
};

TEST_F(WeaponActorFlightTest, AFlightStepMovesStraightBySpeedTimesRatio)
{
    WeaponActor& shot = Shot();
    shot.m_vDirection = {0.0f, 0.0f, 1.0f};
    shot.m_fSpeed = 10.0f;
    // One step covers speed 10 times ratio 0.5 times 0.02 s, so z should end at 0.1.
    shot.SetDirctionMovePosition(0.5f, 0.0f);
    EXPECT_NEAR(shot.transform().position().z, 10.0f * 0.5f * 0.02f, 1e-6f);
    EXPECT_NEAR(shot.transform().position().x, 0.0f, 1e-6f);
}

TEST_F(WeaponActorFlightTest, AShrinkingShotGoesOffAtATinyScaleAndComesBackAtHalfSize)
{
    WeaponActor& shot = Shot();
    shot.m_bScale = true;
    int steps = 0;
    // The cap of 100 turns a shot that never goes off into a wrong count instead of an endless
    // loop.
    while (shot.gameObject().activeSelf() && steps < 100) {
        stepPhysics();
        ++steps;
    }
    // 0.8^18 = 0.018 is the first power at or below 0.02.
    EXPECT_EQ(steps, 18);
    EXPECT_FALSE(shot.m_bScale);
    EXPECT_EQ(shot.transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(WeaponActorFlightTest, WaitTimeOffStopsHitsThenSwitchesTheShotOff)
{
    WeaponActor& shot = Shot();
    shot.WaitTimeOff(1.0f, 0.5f);
    // The checks fall at 0.45, 0.65 and 1.15 s, to either side of the 0.5 s and 1 s limits and
    // never on one.
    stepSeconds(0.45);
    EXPECT_TRUE(shot.m_bOneCollsionCheck);
    stepSeconds(0.2);
    EXPECT_FALSE(shot.m_bOneCollsionCheck);
    EXPECT_TRUE(shot.gameObject().activeSelf());
    stepSeconds(0.5);
    EXPECT_FALSE(shot.gameObject().activeSelf());

    WeaponActor& plain = Shot();
    plain.WaitTimeOff(0.2f, -1.0f);
    stepSeconds(0.4);
    EXPECT_TRUE(plain.m_bOneCollsionCheck) << "-1: it keeps hitting until it goes off";
    EXPECT_FALSE(plain.gameObject().activeSelf());
}

}  // namespace
