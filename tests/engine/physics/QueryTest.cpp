// Casts and overlap queries of the collision world.

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <random>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

using engine::BoxCollider;
using engine::Collider;
using engine::PhysicsHit;
using engine::QueryFilter;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Absolute slack for the lengths and vector components compared below, wide enough for float
// rounding in a sweep yet far smaller than the differences the tests must tell apart.
constexpr float Tolerance = 1e-3f;

// Compares axis by axis, so the tolerance bounds each component rather than the length of the
// difference. The checks are non-fatal: a miss on x still lets y and z be reported.
void expectNear(Vector3 actual, Vector3 expected, float tolerance = Tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Turns a layer number into the mask form that a filter takes, so layers are joined with |: bit(9)
// | bit(4) is 512 + 16 = 528.
int bit(int layer)
{
    return 1 << layer;
}

class QueryTest : public engine::testing::PhysicsFixture {
protected:
    // A wall whose face toward the origin lies on z = 4.
    BoxCollider& wall(int layer = 9) { return box("Wall", {0, 0, 5}, {10, 2, 2}, Quaternion::identity(), layer, "Wall"); }
};

TEST_F(QueryTest, SphereSweptIntoBoxFaceAtAnAngleReportsContactNormalAndDistance)
{
    // The wall is 2 deep and centred on z = 5, which puts its near face at z = 4.
    BoxCollider& w = wall();
    // Centre path (-2, 0, 0) + t (4, 0, 8)/|.|; the sphere of 0.5 touches z = 4 when the centre is at z = 3.5.
    const Vector3 dir = Vector3(4, 0, 8).normalized();
    // Along the path z grows by dir.z per unit travelled. Here dir is about (0.447, 0, 0.894), so
    // the centre reaches z = 3.5 after about 3.913 units, at x = -2 + 1.75 = -0.25. The contact
    // point has that same x because the face normal runs along z.
    const float expectedDistance = 3.5f / dir.z;
    PhysicsHit hit;
    ASSERT_TRUE(physics().sphereCast({-2, 0, 0}, 0.5f, dir, 20.0f, hit));
    expectNear(hit.point, {-2 + dir.x * expectedDistance, 0, 4});
    expectNear(hit.normal, {0, 0, -1});
    EXPECT_NEAR(hit.distance, expectedDistance, Tolerance);
    EXPECT_EQ(hit.collider.get(), &w);
    EXPECT_EQ(hit.object.get(), &w.gameObject());
    EXPECT_EQ(hit.tag, "Wall");
    EXPECT_EQ(hit.layer, 9);
}

// Brackets the contact distance of about 3.913 from both sides. The slack of 0.01 is along the
// slanted path, so the shorter sweep ends with the sphere only about 0.009 from the face; a cast
// that rounded its length up or padded the sphere by more than that would fail here.
TEST_F(QueryTest, SweepStopsShortOfTheWallOnlyWhenShorterThanTheGap)
{
    wall();
    const Vector3 dir = Vector3(4, 0, 8).normalized();
    const float gap = 3.5f / dir.z;
    PhysicsHit hit;
    EXPECT_FALSE(physics().sphereCast({-2, 0, 0}, 0.5f, dir, gap - 0.01f, hit));
    EXPECT_TRUE(physics().sphereCast({-2, 0, 0}, 0.5f, dir, gap + 0.01f, hit));
}

TEST_F(QueryTest, LayerMaskTriggerOptionAndIgnoredColliderFilterHits)
{
    wall(9);
    Collider& trigger = box("Zone", {0, 0, 2}, {10, 2, 0.2f}, Quaternion::identity(), 4, "Zone");
    // The zone lies across the path between the body and the wall, so whether triggers count
    // decides which of zone and wall is the first hit.
    trigger.setTrigger(true);
    // The sphere's near side is at z = -1.5. A cast of radius 0.1 from z = -3 meets it after 1.4
    // units, before the zone and the wall. It keeps the default tag, which is how the first case
    // recognises it.
    Collider& body = sphere("Body", {0, 0, -1}, 0.5f, 10);
    struct Case {
        QueryFilter filter;
        const char* expectedTag;  // null: no hit
    };
    // Each filter gives the layer mask, whether triggers are ignored, and one collider to leave
    // out. A mask of -1 has all bits set and so admits any layer. The fourth case keeps the body's
    // layer in the mask, so that only the ignored collider can explain the miss.
    const Case cases[] = {
        {{-1, false, nullptr}, "Untagged"},               // the body is met first
        {{bit(9) | bit(4), false, nullptr}, "Zone"},      // triggers are hit by default
        {{bit(9) | bit(4), true, nullptr}, "Wall"},       // unless ignored
        {{bit(9) | bit(10), false, &body}, "Wall"},       // a caster's own body never blocks it
        {{bit(3), false, nullptr}, nullptr},              // nothing on that layer
    };
    for (const Case& c : cases) {
        PhysicsHit hit;
        const bool found = physics().sphereCast({0, 0, -3}, 0.1f, {0, 0, 1}, 20.0f, hit, c.filter);
        // Fatal on purpose: the tag is compared only when a hit was both expected and found, so a
        // null expected tag never reaches the comparison.
        ASSERT_EQ(found, c.expectedTag != nullptr) << c.filter.layerMask;
        if (found) {
            EXPECT_EQ(hit.tag, c.expectedTag) << c.filter.layerMask;
        }
    }
}

// Switches the collider off in two ways, by its own flag and by its object's active state. No step
// runs in between, so each change has to reach the queries at once. The wall is the sole collider,
// which is why the collider list must become empty.
TEST_F(QueryTest, DisabledOrDeactivatedColliderIsNotHitUntilBackOn)
{
    BoxCollider& w = wall();
    PhysicsHit hit;
    w.setEnabled(false);
    EXPECT_FALSE(physics().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f, hit));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
    w.setEnabled(true);
    EXPECT_TRUE(physics().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f, hit));
    w.gameObject().setActive(false);
    EXPECT_FALSE(physics().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f, hit));
    EXPECT_TRUE(physics().colliders().empty());
    w.gameObject().setActive(true);
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
}

TEST_F(QueryTest, DestroyedColliderIsGoneFromQueriesAtOnce)
{
    BoxCollider& w = wall();
    // This is the deferred destroy, not destroyImmediate. The ray must miss before any frame has
    // run, while the collider list is checked only after one.
    world().destroy(w.gameObject());
    PhysicsHit hit;
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 10.0f, hit));
    stepFrames(1);
    EXPECT_TRUE(physics().colliders().empty());
}

// The pillar spans z = -1 to 1, so a sphere of 0.3 centred at z = 0.5 starts wholly within it. The
// cast must pass over the pillar and go on to the wall instead of reporting a hit at distance 0 or
// giving up. The ray from the same point follows the same rule.
TEST_F(QueryTest, SphereStartingInsideAColliderDoesNotReportIt)
{
    box("Pillar", {0, 0, 0}, {2, 2, 2});
    wall();
    PhysicsHit hit;
    ASSERT_TRUE(physics().sphereCast({0, 0, 0.5f}, 0.3f, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.tag, "Wall");
    EXPECT_EQ(physics().sphereCastAll({0, 0, 0.5f}, 0.3f, {0, 0, 1}, 10.0f).size(), 1u);
    ASSERT_TRUE(physics().raycast({0, 0, 0.5f}, {0, 0, 1}, 10.0f, hit));
    EXPECT_EQ(hit.tag, "Wall");
}

// The sphere's front is at z = 3.4995 + 0.5 = 3.9995, half a thousandth short of the face. The
// rule that skips colliders overlapped at the start must not swallow this case, or a body resting
// against a wall could be swept through it.
TEST_F(QueryTest, SphereJustClearOfAWallStillHitsIt)
{
    wall();
    PhysicsHit hit;
    ASSERT_TRUE(physics().sphereCast({0, 0, 3.4995f}, 0.5f, {0, 0, 1}, 1.0f, hit));
    EXPECT_NEAR(hit.distance, 0.0f, 0.001f);
}

TEST_F(QueryTest, RayThroughThreeWallsReportsAllSortedByDistanceWithTagsAndLayers)
{
    // Made out of order, so that sorting is what puts them in order.
    box("C", {0, 0, 9}, {4, 4, 0.5f}, Quaternion::identity(), 11, "Far");
    box("A", {0, 0, 3}, {4, 4, 0.5f}, Quaternion::identity(), 9, "Near");
    box("B", {0, 0, 6}, {4, 4, 0.5f}, Quaternion::identity(), 10, "Middle");
    // Each wall is 0.5 deep, so its near face lies 0.25 before its centre: 3 - 0.25 = 2.75, and
    // likewise 5.75 and 8.75. The ray starts at z = 0, so a hit's distance is also the z of its
    // point.
    const std::vector<PhysicsHit> hits = physics().raycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    const struct {
        const char* tag;
        int layer;
        float distance;
    } expected[] = {{"Near", 9, 2.75f}, {"Middle", 10, 5.75f}, {"Far", 11, 8.75f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].tag, expected[i].tag);
        EXPECT_EQ(hits[i].layer, expected[i].layer);
        EXPECT_NEAR(hits[i].distance, expected[i].distance, Tolerance);
        expectNear(hits[i].point, {0, 0, expected[i].distance});
        expectNear(hits[i].normal, {0, 0, -1});
    }
    PhysicsHit nearest;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 20.0f, nearest));
    EXPECT_EQ(nearest.tag, "Near");
    world().layers().setName(9, "Collider");
    world().layers().setName(11, "InCollider");
    // The names stand for layers 9 and 11, giving the mask 512 + 2048 = 2560. The middle wall on
    // layer 10 drops out, so the far one moves up to index 1. The names are given after the
    // colliders were made, as the mask depends on layer numbers alone.
    const int walls = engine::LayerMask::GetMask({"Collider", "InCollider"});
    const std::vector<PhysicsHit> named = physics().raycastAll({0, 0, 0}, {0, 0, 1}, 20.0f, {walls});
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[1].tag, "Far");
}

TEST_F(QueryTest, SphereCastAllSortsByDistanceAndReportsEachColliderOnce)
{
    sphere("Far", {0, 0, 8}, 0.5f, 0, "Far");
    sphere("Near", {0.3f, 0, 3}, 0.5f, 0, "Near");
    // A closed mesh box: only its front faces count, so it is reported once.
    std::vector<Vector3> v{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Four corners per face, wound like wallQuad so that each front points out of the box.
    // Reversing one face would make it solid from inside and open from outside.
    std::vector<int> quads{0, 3, 2, 1, 4, 5, 6, 7, 0, 4, 7, 3, 1, 2, 6, 5, 0, 1, 5, 4, 3, 7, 6, 2};
    std::vector<int> tris;
    for (size_t q = 0; q < quads.size(); q += 4) {
        // Splits a quad along its first diagonal and keeps its winding: the first face 0, 3, 2, 1
        // becomes the triangles 0, 3, 2 and 0, 2, 1.
        tris.insert(tris.end(), {quads[q], quads[q + 1], quads[q + 2], quads[q], quads[q + 2], quads[q + 3]});
    }
    place("Crate", {0, 0, 5.5f}, Quaternion::identity(), 0, "Crate").addComponent<engine::MeshCollider>(v, tris);
    const std::vector<PhysicsHit> hits = physics().sphereCastAll({0, 0, 0}, 0.25f, {0, 0, 1}, 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].tag, "Near");
    EXPECT_EQ(hits[1].tag, "Crate");
    EXPECT_EQ(hits[2].tag, "Far");
    // The crate's front is at 5.5 - 1 = 4.5, less the swept radius of 0.25. For the far sphere
    // both radii come off: 8 - 0.5 - 0.25 = 7.25.
    EXPECT_NEAR(hits[1].distance, 4.25f, Tolerance);
    EXPECT_NEAR(hits[2].distance, 7.25f, Tolerance);
    // The near sphere sits 0.3 off the path and is struck at a slant, at about 3 - sqrt(0.75² -
    // 0.3²) = 2.31, so only its order is checked.
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(QueryTest, MeshWallBlocksOnlyFromItsFront)
{
    wallQuad("Quad", {0, 0, 10}, 10.0f);
    PhysicsHit hit;
    ASSERT_TRUE(physics().sphereCast({0, 0, 5}, 0.5f, {0, 0, 1}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, Tolerance);
    expectNear(hit.normal, {0, 0, -1});
    // At x = y = 1 the ray meets the diagonal shared by the quad's two triangles, so the hit also
    // shows that there is no gap along that edge.
    ASSERT_TRUE(physics().raycast({1, 1, 5}, {0, 0, 1}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 5.0f, Tolerance);
    EXPECT_FALSE(physics().sphereCast({0, 0, 15}, 0.5f, {0, 0, -1}, 10.0f, hit));
    EXPECT_FALSE(physics().raycast({1, 1, 15}, {0, 0, -1}, 10.0f, hit));
}

TEST_F(QueryTest, MeshWallTurnedAfterItArrivedBlocksFromItsNewFront)
{
    engine::MeshCollider& quad = wallQuad("Quad", {0, 0, 10}, 10.0f);
    // Lets the wall settle in the physics world facing its first way, so that the turn arrives as
    // an update to a known collider and not as part of its creation.
    stepPhysics();
    quad.gameObject().transform().setRotation(Quaternion::Euler(0, 180, 0));
    stepPhysics();
    PhysicsHit hit;
    EXPECT_FALSE(physics().sphereCast({0, 0, 5}, 0.5f, {0, 0, 1}, 10.0f, hit));
    // After the half turn the front looks toward +z. The sweep from z = 15 stops at 15 - 10 - 0.5
    // = 4.5, and the side that blocked before now lets the sphere through.
    ASSERT_TRUE(physics().sphereCast({0, 0, 15}, 0.5f, {0, 0, -1}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, Tolerance);
    expectNear(hit.normal, {0, 0, 1});
}

TEST_F(QueryTest, BoxFollowsItsObjectsRotationScaleAndRunTimeSize)
{
    // A 1 x 1 x 4 box turned 90 degrees about y reaches 2 along x.
    BoxCollider& b = box("Beam", {0, 0, 0}, {1, 1, 4}, Quaternion::Euler(0, 90, 0));
    PhysicsHit hit;
    ASSERT_TRUE(physics().sphereCast({5, 0, 0}, 0.5f, {-1, 0, 0}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 2.5f, Tolerance);
    // Half the new length is 1, so the gap becomes 5 - 0.5 - 1 = 3.5. The cast follows without a
    // step: a new size takes effect straight away, unlike a moved transform.
    b.setSize({1, 1, 2});
    ASSERT_TRUE(physics().sphereCast({5, 0, 0}, 0.5f, {-1, 0, 0}, 10.0f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, Tolerance);
    b.gameObject().transform().setLocalScale({1, 1, 3});
    b.setCenter({0, 0, 0.5f});  // local z, scaled by 3 and turned onto x: the centre moves to x = 1.5
    ASSERT_TRUE(physics().sphereCast({6, 0, 0}, 0.5f, {-1, 0, 0}, 10.0f, hit));
    // Half the length is now 2 * 3 / 2 = 3 around a centre at x = 1.5. The box therefore reaches x
    // = 4.5, and the sphere travels 1.0.
    EXPECT_NEAR(hit.distance, 6.0f - 0.5f - (1.5f + 3.0f), Tolerance);
}

// Queries work from the poses of the last sync, not from live transforms. The near face is 1
// before the wall's centre, so the distances 4, 7 and 2 belong to centres at z = 5, 8 and 3. Both
// a physics step and a direct syncTransforms bring the poses up to date.
TEST_F(QueryTest, MovedObjectIsSeenAfterTheNextSync)
{
    BoxCollider& w = wall();
    w.gameObject().transform().setPosition({0, 0, 8});
    PhysicsHit hit;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 4.0f, Tolerance);  // not synced yet
    stepPhysics(1);
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 7.0f, Tolerance);
    w.gameObject().transform().setPosition({0, 0, 3});
    physics().syncTransforms();
    ASSERT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 2.0f, Tolerance);
}

TEST_F(QueryTest, ChildColliderUnderTurnedAndScaledParent)
{
    SceneObject& parent = place("Parent", {10, 0, 0}, Quaternion::Euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& child = world().createObject("Child", &parent);
    child.transform().setLocalPosition({0, 0, 1});  // world (12, 0, 0)
    child.addComponent<engine::SphereCollider>(0.5f);  // world radius 1
    PhysicsHit hit;
    ASSERT_TRUE(physics().raycast({12, 0, -5}, {0, 0, 1}, 10.0f, hit));
    // The ray runs along z through x = 12, and the sphere's near side is at z = -1, hence 4. It
    // would miss if the parent's turn were left out, and give 4.5 if the scale did not reach the
    // radius.
    EXPECT_NEAR(hit.distance, 4.0f, Tolerance);
}

TEST_F(QueryTest, OrientedBoxFindsWhatIsInsideTheTurnedBoxNotItsBounds)
{
    const Quaternion turn = Quaternion::Euler(0, 45, 0);
    const Vector3 half(2, 1, 0.5f);
    // Both points lie inside the axis-aligned bounds of the turned box (half width 1.77 on x and z).
    SceneObject& inside = sphere("Inside", turn * Vector3(1.9f, 0, 0.4f), 0.05f).gameObject();
    // In the box's own frame this sphere is at z = 1.2, well past the half depth of 0.5 plus its
    // radius of 0.05. In world axes it is inside the bounds, so a test of bounds alone would
    // report it.
    SceneObject& outside = sphere("Outside", turn * Vector3(1.0f, 0, 1.2f), 0.05f).gameObject();
    sphere("Far", {6, 0, 0}, 0.05f);
    const std::vector<Collider*> found = physics().overlapBox({0, 0, 0}, half, turn);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), &inside);
    EXPECT_TRUE(physics().checkBox({0, 0, 0}, half, turn));
    EXPECT_FALSE(physics().checkBox({0, 0, 0}, half, turn, {bit(5)}));
    outside.transform().setPosition(turn * Vector3(1.0f, 0, 0.5f));  // touching the face now
    physics().syncTransforms();
    EXPECT_EQ(physics().overlapBox({0, 0, 0}, half, turn).size(), 2u);
}

// Boxes against boxes are decided by a separating-axis test where the answer is plain and by the distance
// of the shapes' cores near edges and corners: the answer must be the distance test's throughout.
TEST_F(QueryTest, TurnedBoxesTouchExactlyWhenTheirRoundedShapesDo)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> size(0.05f, 2.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int touching = 0;
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 halfA(size(rng), size(rng), size(rng));
        const Vector3 halfB(size(rng), size(rng), size(rng));
        // One pair in four is left unturned. Parallel edges have a zero cross product, a special
        // case for a separating-axis test that random turns would hardly ever produce.
        const Quaternion turnA = i % 4 == 0 ? Quaternion::identity() : Quaternion::Euler(angle(rng), angle(rng), angle(rng));
        const Quaternion turnB = i % 4 == 0 ? Quaternion::identity() : Quaternion::Euler(angle(rng), angle(rng), angle(rng));
        // Centres spread so that about half the pairs touch, many of them near an edge or a corner.
        const float reach = (halfA.magnitude() + halfB.magnitude()) * 0.8f;
        // Each coordinate spans plus or minus 0.8 of the summed half diagonals, so the draws run
        // from deep overlap to pairs too far apart to touch in any pose.
        const Vector3 centreB(unit(rng) * reach, unit(rng) * reach, unit(rng) * reach);

        SceneObject& o = place("A", {0, 0, 0}, turnA);
        // The component takes full sizes, while checkBox and MakeBox take half extents. This box
        // is the only collider in the world, so checkBox answers for this one pair.
        o.addComponent<BoxCollider>(halfA * 2.0f);
        const bool got = physics().checkBox(centreB, halfB, turnB);

        const auto shapeA = BoxCollider::MakeBox(halfA);
        const auto shapeB = BoxCollider::MakeBox(halfB);
        const auto* convexA = static_cast<const btConvexShape*>(shapeA.get());
        const auto* convexB = static_cast<const btConvexShape*>(shapeB.get());
        const btTransform poseA(btQuaternion(turnA.x, turnA.y, turnA.z, turnA.w), btVector3(0, 0, 0));
        const btTransform poseB(btQuaternion(turnB.x, turnB.y, turnB.z, turnB.w),
                                btVector3(centreB.x, centreB.y, centreB.z));
        btGjkEpaSolver2::sResults result;
        bool want = false;
        // The solver measures between the cores, without their margins. The rounded shapes touch
        // when that gap is at most the sum of both margins. It returns false when the cores
        // themselves overlap, which the next branch counts as touching.
        if (btGjkEpaSolver2::Distance(convexA, poseA, convexB, poseB, poseA.getOrigin() - poseB.getOrigin(), result)) {
            want = result.distance <= convexA->getMargin() + convexB->getMargin();
        } else if (result.status == btGjkEpaSolver2::sResults::Penetrating) {
            want = true;
        } else {
            // The solver reached no verdict, so the pair is not counted. The box must still go
            // before the next round, or it would stay at the origin and join the next pair's
            // answer.
            world().destroyImmediate(o);
            continue;
        }
        EXPECT_EQ(got, want) << "pair " << i;
        touching += want ? 1 : 0;
        ++checked;
        world().destroyImmediate(o);
    }
    // Guards the test itself: fewer than 20 of the 400 pairs may be skipped, and neither answer
    // may dominate. With all 400 checked, between 101 and 299 must touch; otherwise a query that
    // gave one constant answer could nearly pass.
    EXPECT_GT(checked, 380);
    EXPECT_GT(touching, checked / 4);
    EXPECT_LT(touching, checked * 3 / 4);
}

TEST_F(QueryTest, OverlapSphereFindsEveryShapeKindOnceWithFilters)
{
    sphere("S", {1, 0, 0}, 0.5f);
    box("B", {0, 0, 1.2f}, {1, 1, 1});
    place("C", {-1.2f, 0, 0}).addComponent<engine::CapsuleCollider>(0.3f, 2.0f);
    Collider& zone = box("T", {0, -1, 0}, {4, 0.2f, 4});
    zone.setTrigger(true);
    // The quad's front looks toward -z and the query centre is behind it. Casts ignore that side,
    // but an overlap still counts the quad.
    wallQuad("M", {0, 0, -0.9f}, 2.0f);
    box("Away", {5, 0, 0}, {1, 1, 1});
    // The nearest points of the five shapes lie 0.5, 0.7, 0.9, 0.9 and 0.9 from the centre, while
    // the last box begins at 4.5. Ignoring triggers or leaving out the zone by name each removes
    // exactly one.
    EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 1.0f).size(), 5u);
    EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 1.0f, {-1, true, nullptr}).size(), 4u);
    EXPECT_EQ(physics().overlapSphere({0, 0, 0}, 1.0f, {-1, false, &zone}).size(), 4u);
}

// The wall stands straight ahead, so the misses come from the zero direction and the lengths of 0
// and -1, not from an empty path.
TEST_F(QueryTest, DegenerateCastsFindNothing)
{
    wall();
    PhysicsHit hit;
    EXPECT_FALSE(physics().sphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, 10.0f, hit));
    EXPECT_FALSE(physics().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 0.0f, hit));
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, -1.0f, hit));
    EXPECT_TRUE(physics().sphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, 10.0f, hit));  // radius 0 is a ray
    EXPECT_NEAR(hit.distance, 4.0f, Tolerance);
}

}  // namespace

namespace {

// Each object's colliders follow its moves after others came and went (objects with two colliders, some of
// them taken out again, destroyed, disabled or turned), whichever way the move reaches them.
TEST_F(QueryTest, CollidersFollowTheirObjectsAfterOthersCameAndWent)
{
    // An object with the colliders that a query at its position must still return. The pointers
    // are borrowed from the world, so the list must lose a collider once it is disabled.
    struct Placed {
        SceneObject* object;
        std::vector<Collider*> colliders;
    };
    std::vector<Placed> kept;
    std::vector<SceneObject*> gone;
    for (int i = 0; i < 64; ++i) {
        // A spacing of 3 exceeds the reach of any collider here, so a small probe at one object
        // cannot touch its neighbour.
        SceneObject& o = place("O" + std::to_string(i), {3.0f * static_cast<float>(i), 0, 0});
        Placed p{&o, {&o.addComponent<engine::SphereCollider>(0.5f)}};
        if (i % 3 == 0) {
            p.colliders.push_back(&o.addComponent<BoxCollider>(Vector3(1, 1, 1)));
        }
        // Takes 16 of the 64 out from between the others, some with two colliders. Half are then
        // destroyed and half deactivated, leaving gaps of both kinds among the 48 kept.
        if (i % 4 == 1) {
            gone.push_back(&o);
        } else {
            kept.push_back(p);
        }
    }
    for (std::size_t i = 0; i < gone.size(); ++i) {
        if (i % 2 == 0) {
            world().destroyImmediate(*gone[i]);
        } else {
            gone[i]->setActive(false);
        }
    }
    Collider* dropped = kept[0].colliders.back();  // O0's box, disabled: the sphere still follows
    dropped->setEnabled(false);
    kept[0].colliders.pop_back();

    // Moved directly, turned, or through a parent.
    SceneObject& carrier = place("Carrier", {0, 0, 0});
    for (std::size_t i = 0; i < kept.size(); ++i) {
        engine::Transform& t = kept[i].object->transform();
        if (i % 3 == 0) {
            t.setPosition(t.position() + Vector3(0, 0, 50));
        } else if (i % 3 == 1) {
            t.setRotation(Quaternion::Euler(0, 30, 0));
            t.setPosition(t.position() + Vector3(0, 0, 50));
        } else {
            // The carrier is still at the origin and unturned, so local and world positions agree
            // and parenting moves nothing. The shift comes later, from the carrier alone, and
            // these objects' own transforms are not set again.
            t.setParent(&carrier.transform());
        }
    }
    carrier.transform().setPosition({0, 0, 50});
    stepPhysics();

    for (const Placed& p : kept) {
        const Vector3 at = p.object->transform().position();
        // Confirms that the transform itself has moved before physics is asked, so that a later
        // mismatch points to the collider and not to the hierarchy.
        ASSERT_NEAR(at.z, 50.0f, Tolerance) << p.object->name();
        std::vector<Collider*> found = physics().overlapSphere(at, 0.1f);
        std::vector<Collider*> want = p.colliders;
        // Overlap results have no promised order, so both lists are sorted by pointer. Comparing
        // vectors rather than sets also exposes a collider reported twice.
        std::sort(found.begin(), found.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(found, want) << p.object->name();
        // Probes the place the object left, where a collider whose old pose had stayed behind
        // would still be found.
        EXPECT_TRUE(physics().overlapSphere(at - Vector3(0, 0, 50), 0.1f).empty()) << p.object->name();
    }
}

}  // namespace
