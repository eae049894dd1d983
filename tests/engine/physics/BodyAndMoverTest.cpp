// Simple bodies and the sweep-and-slide mover.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsBody.h"

using engine::CharacterMover;
using engine::MoveResult;
using engine::PhysicsBody;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Slack for float rounding over a few steps, still small enough to tell one order of integration
// from another.
constexpr float Tolerance = 1e-3f;

class BodyAndMoverTest : public engine::testing::PhysicsFixture {};

TEST_F(BodyAndMoverTest, BodyIntegratesVelocityAndGravityEachPhysicsStep)
{
    SceneObject& thrown = place("Thrown", {0, 0, 0});
    PhysicsBody& body = thrown.addComponent<PhysicsBody>();
    // Gravity is on unless switched off, so this body falls while the other one below glides
    // level.
    body.setVelocity({1, 5, 0});
    SceneObject& flat = place("Flat", {0, 0, 0});
    PhysicsBody& glide = flat.addComponent<PhysicsBody>();
    glide.setUseGravity(false);
    glide.setVelocity({0, 0, 2});
    stepPhysics(10);
    // Velocity first, then position: y = 5 n dt + g dt^2 n (n + 1) / 2.
    const float dt = 0.02f;
    EXPECT_NEAR(thrown.transform().position().x, 10 * dt, Tolerance);
    // For n = 10 the sum is 10 * 11 / 2 = 55, so y = 1 - 9.81 * 0.0004 * 55 = 0.784. Moving before
    // updating the velocity would give 45 in place of 55, about 0.823, well outside the tolerance.
    EXPECT_NEAR(thrown.transform().position().y, 5 * 10 * dt - 9.81f * dt * dt * 55, Tolerance);
    EXPECT_NEAR(body.velocity().y, 5 - 9.81f * 10 * dt, Tolerance);
    EXPECT_NEAR(flat.transform().position().z, 10 * dt * 2, Tolerance);
    EXPECT_NEAR(flat.transform().position().y, 0.0f, Tolerance);
}

TEST_F(BodyAndMoverTest, DisabledBodyAndStoppedTimeLeaveTheObjectWhereItIs)
{
    SceneObject& o = place("O", {0, 0, 0});
    PhysicsBody& body = o.addComponent<PhysicsBody>();
    body.setVelocity({1, 0, 0});
    body.setEnabled(false);
    stepPhysics(5);
    EXPECT_EQ(o.transform().position(), Vector3(0, 0, 0));
    body.setEnabled(true);
    setTimeScale(0.0f);
    // Frames run while time stands still, and they must neither move the body nor save up steps
    // for later.
    stepFrames(10);
    EXPECT_EQ(o.transform().position(), Vector3(0, 0, 0));
    setTimeScale(1.0f);
    stepPhysics(1);
    // One step at the velocity set before the pause: 1 * 0.02. Neither disabling nor stopped time
    // may clear it.
    EXPECT_NEAR(o.transform().position().x, 0.02f, Tolerance);
}

TEST_F(BodyAndMoverTest, MoverStopsAtWallsAndSlidesAlongThem)
{
    box("Front", {0, 0, 5}, {20, 2, 2});  // face at z = 4
    box("Right", {5, 0, 0}, {2, 2, 20});  // face at x = 4
    CharacterMover mover;
    mover.radius = 0.3f;
    // The mover's centre halts one radius plus a gap of 0.01 before a face, here at 3.69.
    const float stop = 4.0f - 0.3f - 0.01f;
    struct Case {
        const char* name;
        Vector3 displacement;
        Vector3 expected;
        bool blocked;
    };
    const Case cases[] = {
        {"open", {-2, 0, -1}, {-2, 0, -1}, false},
        {"head-on", {0, 0, 10}, {0, 0, stop}, true},
        {"slanted slides on", {-3, 0, 6}, {-3, 0, stop}, true},
        {"into the corner", {8, 0, 8}, {stop, 0, stop}, true},
    };
    // Each case starts at the origin, as move returns the new position and leaves moving anything
    // to the caller. The slanted case counts as blocked although it covers its full -3 along the
    // wall.
    for (const Case& c : cases) {
        const MoveResult r = mover.move(physics(), {0, 0, 0}, c.displacement);
        EXPECT_NEAR(r.position.x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(r.position.z, c.expected.z, 0.01f) << c.name;
        EXPECT_NEAR(r.position.y, 0.0f, Tolerance) << c.name;
        EXPECT_EQ(r.blocked, c.blocked) << c.name;
    }
    const MoveResult headOn = mover.move(physics(), {0, 0, 0}, {0, 0, 10});
    // The hit names the object that stopped the move, so it is read for a move known to be
    // blocked.
    EXPECT_EQ(headOn.hit.object->name(), "Front");
}

TEST_F(BodyAndMoverTest, MoverWalksOutOfAWallItStartsIn)
{
    // The face is at z = 4, so a start at 3.6 with a radius of 0.5 reaches 4.1.
    box("Front", {0, 0, 5}, {20, 2, 2});
    CharacterMover mover;
    mover.radius = 0.5f;
    // Starting 0.1 inside the wall, it is not held there.
    const MoveResult away = mover.move(physics(), {0, 0, 3.6f}, {0, 0, -1});
    EXPECT_FALSE(away.blocked);
    // The whole displacement is carried out, 3.6 - 1 = 2.6, with no push out of the wall added to
    // it.
    EXPECT_NEAR(away.position.z, 2.6f, Tolerance);
}

}  // namespace
