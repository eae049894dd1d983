// The physics service's sweeps, segment queries, layers and geometric tests against real colliders.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

namespace {

using engine::PhysicsHit;
using engine::Vector3;

class VoPhysicsSGTQueryTest : public engine::testing::WorldTest {
protected:
    VoPhysicsSGT& physics() { return *Single::Physics(); }

    // A wall across the z axis, 10 x 10 wide and 0.1 thick, whose near face is at z = `face`, centred on `x`.
    engine::SceneObject& wallAt(float face, int layer, float x = 0.0f)
    {
        engine::SceneObject& o = world().createObject("Wall" + std::to_string(face));
        o.transform().setPosition({x, 0.0f, face + 0.05f});
        o.setLayer(layer);
        o.addComponent<engine::BoxCollider>(Vector3(10.0f, 10.0f, 0.1f));
        return o;
    }
    // A floor slab whose top is at `top`.
    engine::SceneObject& floorAt(float top, int layer)
    {
        engine::SceneObject& o = world().createObject("Floor");
        o.transform().setPosition({0.0f, top - 0.5f, 0.0f});
        o.setLayer(layer);
        o.addComponent<engine::BoxCollider>(Vector3(20.0f, 1.0f, 20.0f));
        return o;
    }
    std::vector<int> layersOf(const std::vector<PhysicsHit>& hits)
    {
        std::vector<int> out;
        for (const PhysicsHit& h : hits) {
            out.push_back(h.layer);
        }
        return out;
    }
};

TEST_F(VoPhysicsSGTQueryTest, TheServiceNamesTheGameLayersAtTheirFixedNumbers)
{
    ASSERT_NE(Single::Physics(), nullptr);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Collider"), GameLayers::Collider);
    EXPECT_EQ(engine::LayerMask::NameToLayer("InCollider"), 9);
    EXPECT_EQ(engine::LayerMask::NameToLayer("MonsterCollider"), 10);
    EXPECT_EQ(engine::LayerMask::NameToLayer("PcCollider"), 13);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), 0);
    for (const char* name : {"DamageCollider", "GoundCollider", "CameraCollider", "PushCollider"}) {
        EXPECT_GT(engine::LayerMask::NameToLayer(name), 0) << name;
    }
    EXPECT_FLOAT_EQ(physics().Gravity.y, -9.81f);
}

// From (0, 0, 0) to (0, 0, 2) with offset 1: the sphere starts 0.5 behind the start; its centre ends
// 0.5 past the end for a body (front at 2.6) and 0.1 past it for a monster (front at 2.2).
TEST_F(VoPhysicsSGTQueryTest, SweepsPullBackHalfAUnitAndPushOnByTheirShareOfTheOffset)
{
    struct Case {
        float face;
        bool body;
        bool monster;
    } cases[] = {
        {-0.3f, true, true},   // behind the start, inside the pull-back
        {2.15f, true, true},   // within both push-ons
        {2.4f, true, false},   // only within the body's half offset
        {2.7f, false, false},  // beyond both
    };
    for (const Case& c : cases) {
        engine::SceneObject& wall = wallAt(c.face, GameLayers::Collider);
        engine::SceneObject& mob = wallAt(c.face, GameLayers::MonsterCollider, 30.0f);
        PhysicsHit hit;
        EXPECT_EQ(physics().CheckPlayerCollision({0, 0, 0}, {0, 0, 2}, 1.0f, hit, false), c.body) << c.face;
        EXPECT_EQ(physics().CheckMonsterCollision({30, 0, 0}, {30, 0, 2}, 1.0f, hit), c.monster) << c.face;
        world().destroyImmediate(wall);
        world().destroyImmediate(mob);
    }
}

TEST_F(VoPhysicsSGTQueryTest, ASweepShorterThanTheOffsetStillTestsTheOffset)
{
    // (0,0,0) to (0,0,0.1) with offset 2: ends -0.5 and 1.1 are 1.6 apart, but the sweep runs 2 (front 1.6).
    engine::SceneObject& near = wallAt(1.3f, GameLayers::Collider);
    PhysicsHit hit;
    EXPECT_TRUE(physics().CheckPlayerCollision({0, 0, 0}, {0, 0, 0.1f}, 2.0f, hit));
    world().destroyImmediate(near);
    wallAt(1.7f, GameLayers::Collider);
    EXPECT_FALSE(physics().CheckPlayerCollision({0, 0, 0}, {0, 0, 0.1f}, 2.0f, hit));
}

TEST_F(VoPhysicsSGTQueryTest, TheReportedPointStandsTheOffsetOutFromTheSurface)
{
    wallAt(1.0f, GameLayers::Collider);
    const float offset = 0.3f;
    PhysicsHit hit;
    ASSERT_TRUE(physics().CheckPlayerCollision({0, 0, 0}, {0, 0, 2}, offset, hit));
    // The same sweep straight through the engine: a = (0, 0.1, -0.5) toward (0, 0.1, 2.15).
    PhysicsHit raw;
    engine::QueryFilter filter;
    filter.layerMask = engine::LayerMask::GetMask({"Collider", "InCollider"});
    ASSERT_TRUE(world().system<engine::PhysicsWorld>().sphereCast({0, 0.1f, -0.5f}, 0.1f, {0, 0, 1}, 2.65f, raw, filter));
    EXPECT_FLOAT_EQ(hit.point.z, raw.point.z + raw.normal.z * (offset + 0.00001f));
    EXPECT_NEAR(hit.point.z, 1.0f - offset, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);  // the sweep runs 0.1 above the points
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

TEST_F(VoPhysicsSGTQueryTest, PassingTheInnerWallsLetsOnlyOuterWallsBlock)
{
    engine::SceneObject& inner = wallAt(1.0f, GameLayers::InCollider);
    PhysicsHit hit;
    EXPECT_TRUE(physics().CheckPlayerCollision({0, 0, 0}, {0, 0, 2}, 0.1f, hit, false));
    EXPECT_FALSE(physics().CheckPlayerCollision({0, 0, 0}, {0, 0, 2}, 0.1f, hit, true));
    world().destroyImmediate(inner);
    wallAt(1.0f, GameLayers::Collider);
    EXPECT_TRUE(physics().CheckPlayerCollision({0, 0, 0}, {0, 0, 2}, 0.1f, hit, true));
    // Monster bodies do not stop a walking body, and walls do not count for the monster sweep.
    EXPECT_FALSE(physics().CheckMonsterCollision({0, 0, 0}, {0, 0, 2}, 0.1f, hit));
}

TEST_F(VoPhysicsSGTQueryTest, SegmentQueriesChooseTheirLayers)
{
    wallAt(2.0f, GameLayers::Collider);
    wallAt(4.0f, GameLayers::InCollider);
    wallAt(6.0f, GameLayers::MonsterCollider);
    wallAt(8.0f, GameLayers::Default);
    const Vector3 p0(0, 0, 0);
    const Vector3 p1(0, 0, 10);
    struct Case {
        bool inPass;
        bool colliderPass;
        std::vector<int> layers;
    } cases[] = {
        {false, false, {GameLayers::Collider, GameLayers::InCollider}},
        {false, true, {GameLayers::Collider, GameLayers::InCollider}},
        {true, true, {GameLayers::InCollider}},
        {true, false, {GameLayers::Collider}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layersOf(physics().CheckRayAllCollision(p0, p1, c.inPass, c.colliderPass)), c.layers)
            << c.inPass << c.colliderPass;
    }
    const auto ray = physics().CheckRayCollision(p0, p1);
    const auto rayIn = physics().CheckRayAllInCollision(p0, p1);
    ASSERT_EQ(ray.size(), 1u);
    ASSERT_EQ(rayIn.size(), 1u);
    EXPECT_EQ(ray[0].layer, GameLayers::InCollider);
    EXPECT_FLOAT_EQ(ray[0].distance, rayIn[0].distance);
    EXPECT_EQ(ray[0].object.get(), rayIn[0].object.get());
    // The segment ends at its second point, and a segment of no length hits nothing.
    EXPECT_EQ(layersOf(physics().CheckRayAllCollision(p0, {0, 0, 3}, false, false)), std::vector<int>{GameLayers::Collider});
    EXPECT_TRUE(physics().CheckRayAllCollision(p0, p0, false, false).empty());
}

TEST_F(VoPhysicsSGTQueryTest, TheSphereSegmentStopsHalfAUnitShortOfItsEnd)
{
    // Centre from z -0.5 to 9.5, radius 0.5: the front reaches 10.
    engine::SceneObject& inside = wallAt(9.8f, GameLayers::InCollider);
    EXPECT_EQ(physics().CheckSphereCastCollision({0, 0, 0}, {0, 0, 10}).size(), 1u);
    world().destroyImmediate(inside);
    wallAt(10.2f, GameLayers::InCollider);
    EXPECT_TRUE(physics().CheckSphereCastCollision({0, 0, 0}, {0, 0, 10}).empty());
}

TEST_F(VoPhysicsSGTQueryTest, AGroundSweepAtOneHeightRisesAtTheStartAndSinksAtTheEnd)
{
    // Offset 0.4: from (0, 0.2, 0) to (4, -0.2, 0) with a 0.4 sphere, whose bottom ends at -0.6.
    floorAt(-0.5f, GameLayers::GoundCollider);
    PhysicsHit hit;
    ASSERT_TRUE(physics().CheckGroundCollision({0, 0, 0}, {4, 0, 0}, 0.4f, hit));
    EXPECT_NEAR(hit.point.y, -0.5f + 0.40001f, 1e-3f);
    EXPECT_FALSE(physics().CameraCheckGroundCollision({0, 0, 0}, {4, 0, 0}, 0.4f, hit));
}

TEST_F(VoPhysicsSGTQueryTest, GeometricTests)
{
    VoPhysicsSGT& p = physics();
    const engine::Bounds box{{0, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(p.IsInBoundToPoint(box, {1, 1, 1}));    // a corner
    EXPECT_TRUE(p.IsInBoundToPoint(box, {-1, 0, 0.5f}));  // a face
    EXPECT_FALSE(p.IsInBoundToPoint(box, {1.001f, 0, 0}));

    const Vector3 clamped = p.IncludePointInRect({0, 0, 10, 5}, {-3, 7, 42});
    EXPECT_EQ(clamped, Vector3(0, 5, 42));

    EXPECT_TRUE(p.LineCrossPlane({0, -1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}));
    EXPECT_FALSE(p.LineCrossPlane({0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}));  // an end on the plane
    EXPECT_FALSE(p.LineCrossPlane({0, 1, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(p.LineCrossPlane({0, nan, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}));

    // Entry at distance 4 from (0, 0, -5) along +z.
    EXPECT_TRUE(p.CollisionToBox(box, {0, 0, -5}, {0, 0, 1}, 4.5f));
    EXPECT_FALSE(p.CollisionToBox(box, {0, 0, -5}, {0, 0, 1}, 3.5f));
    EXPECT_FALSE(p.CollisionToBox(box, {0, 0, -5}, {0, 0, -1}, 100.0f));  // pointing away
    EXPECT_FALSE(p.CollisionToBox(box, {3, 0, -5}, {0, 0, 1}, 100.0f));   // passing beside
    // From inside, the entry lies behind the origin: its absolute value counts.
    EXPECT_TRUE(p.CollisionToBox(box, {0, 0, 0.5f}, {0, 0, 1}, 2.0f));
    EXPECT_FALSE(p.CollisionToBox(box, {0, 0, 0.5f}, {0, 0, 1}, 1.0f));

    EXPECT_TRUE(p.RayCollisionToSphere({3, 0, 1}, {0, 0, 5}, 1.0f));
    EXPECT_FALSE(p.RayCollisionToSphere({3, 0, 1.5f}, {0, 0, 5}, 1.0f));
    EXPECT_FALSE(p.RayCollisionToSphere({nan, 0, 0}, {1, 0, 0}, 1.0f));
}

}  // namespace
