// The projectile's shrinking step, apart from any flight.

#include <gtest/gtest.h>

#include "combat/actions/WeaponAction.h"
#include "combat/actions/WeaponActor.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::Vector3;

class WeaponActorFlightTest : public engine::testing::WorldTest {};

TEST_F(WeaponActorFlightTest, AShrinkingShotGoesOffAtATinyScaleAndComesBackAtHalfSize)
{
    WeaponActor& shot = world().createObject("Shot").addComponent<WeaponActor>();
    shot.m_cAction = std::make_shared<WeaponAction>();  // a machine without states: nothing flies
    shot.m_bScale = true;
    int steps = 0;
    while (shot.gameObject().activeSelf() && steps < 100) {
        stepPhysics();
        ++steps;
    }
    // 0.8^18 = 0.018 is the first power at or below 0.02.
    EXPECT_EQ(steps, 18);
    EXPECT_FALSE(shot.m_bScale);
    EXPECT_EQ(shot.transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

}  // namespace
