// Navigation mesh building, agents, obstacles and navigation rays.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/Files.h"
#include "engine/nav/BakedNavMeshes.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/WorldTest.h"

using engine::NavAgent;
using engine::NavGeometryKind;
using engine::NavMeshGeometry;
using engine::NavObstacle;
using engine::NavRaycastHit;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Height is left out, since an agent's y follows the mesh surface, which these tests allow to
// differ from the floor by up to 0.15.
float groundDistance(Vector3 a, Vector3 b)
{
    return Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

class NavigationTest : public engine::testing::WorldTest {
protected:
    engine::NavigationWorld& nav() { return world().system<engine::NavigationWorld>(); }

    /// A 40 x 40 floor with its top at y = 0 and a wall across x = 0 from z = -6 to 6.
    void buildMap(bool withWall = true)
    {
        // addBox takes a centre and half extents: centre y -0.5 with half height 0.5 puts the
        // floor's top at 0, and the wall fills x from -1 to 1 and y from 0 to 2.
        NavMeshGeometry g;
        g.addBox({0, -0.5f, 0}, {20, 0.5f, 20}, Quaternion::identity(), NavGeometryKind::Ground);
        if (withWall) {
            g.addBox({0, 1, 0}, {1, 1, 6}, Quaternion::identity(), NavGeometryKind::Obstacle);
        }
        // A fatal gtest assertion returns from the function it stands in, which is why this helper
        // must return void. It leaves only the helper, not the test that called it.
        ASSERT_TRUE(nav().buildNavMesh(g));
    }

    // The object is placed before the component is added, so the agent starts at its spot and not
    // at the origin. With an acceleration of 50 it reaches 6 units per second in about 0.12 s, so
    // travel times stay close to distance over speed.
    NavAgent& agent(const char* name, Vector3 at, float speed = 6.0f)
    {
        SceneObject& o = world().createObject(name);
        o.transform().setPosition(at);
        NavAgent& a = o.addComponent<NavAgent>();
        a.setSpeed(speed);
        a.setAcceleration(50.0f);
        a.setRadius(0.5f);
        return a;
    }

    Vector3 at(const NavAgent& a) { return a.transform().position(); }

    /// Runs frames until no agent walks any more; false when that takes longer than `seconds`.
    bool walkUntilArrived(const std::vector<NavAgent*>& agents, double seconds)
    {
        // Frames are counted at 60 per second, so 10 seconds allow 600 frames.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            // A frame runs before the first check, so even agents without a path cost one frame,
            // and a limit below one frame gives false.
            stepFrames(1);
            bool walking = false;
            for (const NavAgent* a : agents) {
                walking = walking || a->hasPath();
            }
            if (!walking) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(NavigationTest, BuildsFromGroundAndObstacleCollidersWithWalkableFlags)
{
    // The layers need their names before GetMask can look them up below.
    world().layers().setName(8, "Ground");
    world().layers().setName(9, "Collider");
    SceneObject& floor = world().createObject("Floor");
    floor.setLayer(8);
    floor.transform().setPosition({0, -0.5f, 0});
    // The collider takes full sizes, unlike addBox with its half extents: a height of 1 centred at
    // -0.5 again puts the top at 0. The block below is 2 high and centred at 1, so it stands on
    // the floor.
    floor.addComponent<engine::BoxCollider>(Vector3(20, 1, 20));
    SceneObject& block = world().createObject("Block");
    block.setLayer(9);
    block.transform().setPosition({3, 1, 3});
    block.addComponent<engine::BoxCollider>(Vector3(2, 2, 2));
    NavMeshGeometry g;
    g.addColliders(world().system<engine::PhysicsWorld>(), engine::LayerMask::GetMask({"Ground"}),
                   engine::LayerMask::GetMask({"Collider"}));
    // Two boxes of six faces, two triangles a face: 2 * 6 * 2 = 24.
    EXPECT_EQ(g.triangleCount(), 24);
    ASSERT_TRUE(nav().buildNavMesh(g));
    EXPECT_GT(nav().polygonCount(), 0);
    Vector3 onMesh;
    // The point lies 0.3 above the floor, so the sample has to come down to the mesh within its
    // reach of 1.
    ASSERT_TRUE(nav().samplePosition({-5, 0.3f, -5}, 1.0f, onMesh));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.15f);
    EXPECT_FALSE(nav().samplePosition({3, 2.0f, 3}, 0.5f, onMesh));  // the block's top is not walkable
    EXPECT_FALSE(nav().samplePosition({3, 0.0f, 3}, 0.5f, onMesh));  // nor the floor under it
}

TEST_F(NavigationTest, SceneryLoadedAgainGivesTheSameGeometryWhateverTheCollidersOrder)
{
    world().layers().setName(8, "Ground");
    world().layers().setName(9, "Collider");
    const int ground = engine::LayerMask::GetMask({"Ground"});
    const int obstacles = engine::LayerMask::GetMask({"Collider"});
    // Floor, block and post, made in the order given; the physics world's order differs with it.
    const auto load = [this](const std::vector<int>& order) {
        std::vector<SceneObject*> made;
        for (const int which : order) {
            SceneObject& o = world().createObject("Part");
            o.setLayer(which == 0 ? 8 : 9);
            // The index also spaces the parts: the block (1) stands at x = 3, the post (2) at x =
            // 6, and the floor (0) has its top at y = 0. A part is therefore the same wherever it
            // comes in the order.
            o.transform().setPosition(which == 0 ? Vector3(0, -0.5f, 0) : Vector3(3.0f * which, 1, 3));
            o.addComponent<engine::BoxCollider>(which == 0 ? Vector3(20, 1, 20) : Vector3(1, 2, 1));
            made.push_back(&o);
        }
        return made;
    };
    const auto geometry = [&] {
        NavMeshGeometry g;
        g.addColliders(world().system<engine::PhysicsWorld>(), ground, obstacles);
        return g;
    };
    std::vector<SceneObject*> first = load({0, 1, 2});
    const NavMeshGeometry a = geometry();
    world().destroyImmediate(*first[0]);  // swap-removal reorders the rest
    // The floor returns as the newest collider, so the scene is equal to the first one but its
    // colliders were made in another order. first[0] must not be used from here on.
    load({0});
    const NavMeshGeometry b = geometry();
    // The scene is emptied so that the third load holds just its own three parts.
    for (SceneObject* o : world().allObjects(true)) {
        world().destroyImmediate(*o);
    }
    load({2, 0, 1});
    const NavMeshGeometry c = geometry();
    // Vertices, indices and kinds must match exactly and in sequence. Equal sets in another order
    // would fail, so addColliders cannot simply follow the order in which the physics world holds
    // the colliders.
    for (const NavMeshGeometry* g : {&b, &c}) {
        EXPECT_EQ(g->vertexData(), a.vertexData());
        EXPECT_EQ(g->indexData(), a.indexData());
        EXPECT_EQ(g->kinds(), a.kinds());
        EXPECT_EQ(g->volumes().size(), a.volumes().size());
    }
}

TEST(BakedNavMeshesTest, AFileIsReadOnlyUnderItsOwnKeyAndWhole)
{
    engine::testing::TempFolder folder;
    NavMeshGeometry geometry;
    geometry.addBox(Vector3(0, -0.5f, 0), Vector3(10, 0.5f, 10), Quaternion::identity(), NavGeometryKind::Ground);
    engine::NavMeshBuildSettings settings;
    const auto key = engine::BakedNavMeshes::keyOf(geometry, settings);
    // One thing changes at a time: first the radius, then the geometry with the new radius kept.
    // That is why otherGeometry is compared with otherSettings and not with the first key.
    settings.agentRadius += 0.1f;
    const auto otherSettings = engine::BakedNavMeshes::keyOf(geometry, settings);
    geometry.addBox(Vector3(0, 1, 0), Vector3(1, 1, 1), Quaternion::identity(), NavGeometryKind::Obstacle);
    const auto otherGeometry = engine::BakedNavMeshes::keyOf(geometry, settings);
    EXPECT_NE(key, otherSettings);
    EXPECT_NE(otherSettings, otherGeometry);

    const std::vector<unsigned char> data = {1, 2, 3, 4, 5};
    std::string why;
    // Nothing here creates the navmesh folder beforehand, so write has to do it.
    ASSERT_TRUE(engine::BakedNavMeshes::write(folder.path() / "navmesh", key, data, why)) << why;
    // read returns an optional, so this comparison also fails when there is no value at all.
    EXPECT_EQ(engine::BakedNavMeshes::read(folder.path() / "navmesh", key), data);
    EXPECT_FALSE(engine::BakedNavMeshes::read(folder.path() / "navmesh", otherSettings).has_value());

    // A file renamed to another key, cut short or of another form is not taken.
    const auto file = folder.path() / "navmesh" / engine::BakedNavMeshes::fileName(key);
    const std::string bytes = *engine::Files::readAll(file);
    const auto renamed = folder.path() / "navmesh" / engine::BakedNavMeshes::fileName(otherSettings);
    // The first content is the complete file under the wrong name, so its refusal shows that the
    // name alone is not trusted. The second lacks its last byte, and the third keeps its length
    // but has its first four bytes replaced.
    for (const std::string& content : {bytes, bytes.substr(0, bytes.size() - 1), "XXXX" + bytes.substr(4)}) {
        ASSERT_TRUE(engine::Files::writeAtomic(renamed, content));
        EXPECT_FALSE(engine::BakedNavMeshes::read(folder.path() / "navmesh", otherSettings).has_value());
    }
    // A folder that does not exist gives an empty result, the same as a file that is not accepted.
    EXPECT_FALSE(engine::BakedNavMeshes::read(folder.path() / "missing", key).has_value());
}

TEST_F(NavigationTest, EmptyGeometryBuildsNothingAndSaysSo)
{
    EXPECT_FALSE(nav().buildNavMesh(NavMeshGeometry{}));
    EXPECT_FALSE(nav().hasNavMesh());
    // Checked before the second build below, so the one line belongs to the empty geometry alone.
    ASSERT_EQ(errorLines().size(), 1u);
    NavMeshGeometry steep;  // a wall only: nothing to stand on
    // All three corners have z = 0, so the triangle stands upright. Marking it as Ground does not
    // make it walkable; its slope decides.
    steep.addTriangles({{0, 0, 0}, {0, 5, 0}, {5, 5, 0}}, {0, 1, 2}, NavGeometryKind::Ground);
    EXPECT_FALSE(nav().buildNavMesh(steep));
}

TEST_F(NavigationTest, WorldWithoutMeshAnswersEveryCall)
{
    NavAgent& a = agent("A", {0, 0, 0});
    EXPECT_FALSE(a.SetDestination({5, 0, 5}));
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.velocity(), Vector3::zero());
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    NavRaycastHit hit;
    // Without a mesh a ray counts as blocked at once, and the hit position is the agent's own
    // place rather than the target.
    EXPECT_TRUE(a.Raycast({5, 0, 0}, hit));
    EXPECT_EQ(hit.position, Vector3(0, 0, 0));
    Vector3 p;
    EXPECT_FALSE(nav().samplePosition({0, 0, 0}, 5.0f, p));
    // An agent without a mesh must leave its object's transform alone from frame to frame.
    stepFrames(5);
    EXPECT_EQ(at(a), Vector3(0, 0, 0));
    buildMap();  // agents already enabled are put on the new mesh (this one out of the wall it stood in)
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.SetDestination({5, 0, 5}));
}

TEST_F(NavigationTest, ThreeAgentsCrossAroundTheWallWithoutOverlapping)
{
    buildMap();
    // The starts lie 2 apart, and all three straight lines to the goals run into the wall, which
    // reaches from z = -6 to 6. The agents therefore have to share the way around its ends.
    std::vector<NavAgent*> agents{&agent("A", {-15, 0, -2}), &agent("B", {-15, 0, 0}), &agent("C", {-15, 0, 2})};
    const float goalZ[3] = {-2, 0, 2};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(agents[static_cast<size_t>(i)]->SetDestination({15, 0, goalZ[i]}));
    }
    float closest = 100.0f;
    bool throughWall = false;
    // At most 20 seconds; the loop ends early once nobody has a path. The hasPath checks after it
    // tell an arrival from a timeout.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        stepFrames(1);
        for (size_t i = 0; i < 3; ++i) {
            const Vector3 p = at(*agents[i]);
            // The test is on the agent's centre against the wall's footprint, and it sticks once
            // true, so a single bad frame fails the test.
            throughWall = throughWall || (std::fabs(p.x) < 1.0f && std::fabs(p.z) < 6.0f);
            // Starting at i + 1 visits each pair once and never measures an agent against itself.
            for (size_t j = i + 1; j < 3; ++j) {
                closest = std::min(closest, groundDistance(p, at(*agents[j])));
            }
        }
        if (!agents[0]->hasPath() && !agents[1]->hasPath() && !agents[2]->hasPath()) {
            break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(agents[static_cast<size_t>(i)]->hasPath()) << i;
        EXPECT_LT(groundDistance(at(*agents[static_cast<size_t>(i)]), {15, 0, goalZ[i]}), 0.6f) << i;
    }
    EXPECT_FALSE(throughWall);
    EXPECT_GT(closest, 0.9f);  // two radii of 0.5, less a little give in the crowd's spacing
}

TEST_F(NavigationTest, UnreachableDestinationIsRefusedAndTheOldPathKept)
{
    NavMeshGeometry g;
    // The two floors span x from -11 to -1 and from 1 to 11, leaving a gap of 2 with no ground
    // between them.
    g.addBox({-6, -0.5f, 0}, {5, 0.5f, 5}, Quaternion::identity(), NavGeometryKind::Ground);
    g.addBox({6, -0.5f, 0}, {5, 0.5f, 5}, Quaternion::identity(), NavGeometryKind::Ground);  // an island
    g.addBox({-6, 1, 0}, {1, 1, 1}, Quaternion::identity(), NavGeometryKind::Obstacle);
    ASSERT_TRUE(nav().buildNavMesh(g));
    NavAgent& a = agent("A", {-9, 0, 0}, 3.0f);
    ASSERT_TRUE(a.SetDestination({-3, 0, 3}));
    // Ten frames at 3 units per second cover at most half a unit of a way of more than 6, so the
    // agent is still walking when the refusals come.
    stepFrames(10);
    const struct {
        const char* why;
        Vector3 target;
    } refused[] = {{"other island", {6, 0, 0}}, {"inside the obstacle", {-6, 0, 0}}, {"high above", {-4, 5, 2}}};
    // The refused targets have x = 6, -6 and -4, all further than 0.1 from the kept destination's
    // -3, so checking x alone shows whether a refusal replaced it.
    for (const auto& r : refused) {
        EXPECT_FALSE(a.SetDestination(r.target)) << r.why;
        EXPECT_TRUE(a.hasPath()) << r.why;
        EXPECT_NEAR(a.destination().x, -3.0f, 0.1f) << r.why;
    }
    // The old path must not only be reported but still lead to its goal.
    ASSERT_TRUE(walkUntilArrived({&a}, 10.0));
    EXPECT_LT(groundDistance(at(a), {-3, 0, 3}), 0.1f);
}

TEST_F(NavigationTest, SwitchOffMoveSwitchOnPutsTheAgentOnTheMeshAtTheNewSpot)
{
    buildMap();
    // The first round switches the component alone, the second the whole object; both must behave
    // alike.
    for (const bool wholeObject : {false, true}) {
        NavAgent& a = agent("A", {-10, 0, 0});
        const auto turn = [&](bool on) {
            if (wholeObject) {
                a.gameObject().setActive(on);
            } else {
                a.setEnabled(on);
            }
        };
        ASSERT_TRUE(a.SetDestination({-10, 0, 10}));
        stepFrames(10);
        turn(false);
        const Vector3 frozen = at(a);
        // An agent that is off refuses even a destination it accepted before.
        EXPECT_FALSE(a.SetDestination({-10, 0, 10})) << wholeObject;
        stepFrames(10);
        EXPECT_EQ(at(a), frozen) << wholeObject;
        // The new spot lies 0.6 above the floor and on the other side of the wall. Switching on
        // has to bring the agent down to the mesh there, and the old path, planned from another
        // place, is gone.
        a.transform().setPosition({10, 0.6f, -3});
        turn(true);
        EXPECT_TRUE(a.isOnNavMesh()) << wholeObject;
        EXPECT_FALSE(a.hasPath()) << wholeObject;
        EXPECT_LT(groundDistance(at(a), {10, 0, -3}), 0.01f) << wholeObject;
        EXPECT_NEAR(at(a).y, 0.0f, 0.15f) << wholeObject;
        // Further frames must not move it, which would show a leftover of the old path or of its
        // velocity.
        stepFrames(10);
        EXPECT_LT(groundDistance(at(a), {10, 0, -3}), 0.01f) << wholeObject;
        EXPECT_TRUE(a.SetDestination({12, 0, -3})) << wholeObject;
        // Each round makes its own agent, so the first one is removed before the second could meet
        // it.
        world().destroyImmediate(a.gameObject());
    }
}

TEST_F(NavigationTest, TurnedObstacleClearsOnlyItsFootprint)
{
    NavMeshGeometry g;
    g.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, Quaternion::identity(), NavGeometryKind::Ground);
    // A long thin box, 8 by 1, turned by 45 degrees. Its axis-aligned bounds reach (4 + 0.5) *
    // 0.707 = 3.18 from the centre in x and z, so the point (2.5, 2.5) lies within the bounds but
    // off the box.
    g.addBox({0, 1, 0}, {4, 1, 0.5f}, Quaternion::Euler(0, 45, 0), NavGeometryKind::Obstacle);
    ASSERT_TRUE(nav().buildNavMesh(g));
    Vector3 p;
    // The point is 2 along the box's own long axis. Using the same rotation for it keeps the check
    // independent of which way a positive angle turns.
    EXPECT_FALSE(nav().samplePosition(Quaternion::Euler(0, 45, 0) * Vector3(2, 0, 0), 0.3f, p));
    // Inside the turned box's axis-aligned bounds but well clear of the box.
    EXPECT_TRUE(nav().samplePosition({2.5f, 0, 2.5f}, 0.3f, p));
}

// Meshes are kept by their geometry and settings and read back when the same map loads again: a map
// that differs in one wall or one setting gets a mesh of its own.
TEST_F(NavigationTest, RebuiltMapReadsItsOwnMeshNotOneOfAnotherMap)
{
    Vector3 p;
    // This point is covered by the wall on one map and free on the other, so it tells which mesh
    // is in use.
    const Vector3 inWall(0, 0, 0);
    // Half a unit from the wall's face at x = 1. It is on the mesh for the default radius; with a
    // radius of 1 the mesh begins near x = 2, which a reach of 0.3 from here does not touch.
    const Vector3 nearWall(1.5f, 0, 0);
    buildMap(true);
    const int withWall = nav().polygonCount();
    EXPECT_FALSE(nav().samplePosition(inWall, 0.3f, p));
    buildMap(false);
    EXPECT_TRUE(nav().samplePosition(inWall, 0.3f, p));
    // The same input as the first build, after a different map came between: both the polygon
    // count and the blocked point must come back.
    buildMap(true);
    EXPECT_EQ(nav().polygonCount(), withWall);
    EXPECT_FALSE(nav().samplePosition(inWall, 0.3f, p));
    EXPECT_TRUE(nav().samplePosition(nearWall, 0.3f, p));

    // The same geometry as buildMap(true), written out because the helper takes no settings. Only
    // the radius differs, so a mesh kept by geometry alone would be wrong here.
    NavMeshGeometry g;
    g.addBox({0, -0.5f, 0}, {20, 0.5f, 20}, Quaternion::identity(), NavGeometryKind::Ground);
    g.addBox({0, 1, 0}, {1, 1, 6}, Quaternion::identity(), NavGeometryKind::Obstacle);
    engine::NavMeshBuildSettings wide;
    wide.agentRadius = 1.0f;  // the mesh keeps a metre from the wall
    ASSERT_TRUE(nav().buildNavMesh(g, wide));
    EXPECT_FALSE(nav().samplePosition(nearWall, 0.3f, p));
    EXPECT_EQ(nav().settings().agentRadius, 1.0f);
}

TEST_F(NavigationTest, HandMovesFollowTheObjectAndLongJumpsKeepTheDestination)
{
    buildMap();
    NavAgent& a = agent("A", {-10, 0, -10}, 3.0f);
    ASSERT_TRUE(a.SetDestination({-10, 0, 10}));
    stepFrames(5);
    // A small shift is taken over as it is: x goes from -10 to -9.7, and the agent is not pulled
    // back to its former line in the next frame.
    a.transform().setPosition(at(a) + Vector3(0.3f, 0, 0));  // a push
    stepFrames(1);
    EXPECT_NEAR(at(a).x, -9.7f, 0.05f);
    a.transform().setPosition({-5, 0, 5});  // a teleport
    stepFrames(1);
    // The margin leaves room for the step of about 0.05 that the agent may already walk in this
    // frame.
    EXPECT_LT(groundDistance(at(a), {-5, 0, 5}), 0.2f);
    // After the jump the agent must still have a way to the destination given before it, now from
    // the new spot.
    EXPECT_TRUE(a.hasPath());
    ASSERT_TRUE(walkUntilArrived({&a}, 10.0));
    EXPECT_LT(groundDistance(at(a), {-10, 0, 10}), 0.1f);
}

TEST_F(NavigationTest, AgentMovesByScaledFrameTimeAndTurnsTowardItsMotion)
{
    buildMap(false);
    NavAgent& a = agent("A", {0, 0, 0}, 3.0f);
    // Turning is made fast so that the agent has long finished it when its forward direction is
    // checked.
    a.setAngularSpeed(3600.0f);
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    const Vector3 start = at(a);
    // With the time scale at 0 the frames still run, but an agent that has a destination must not
    // move at all.
    setTimeScale(0.0f);
    stepFrames(30);
    EXPECT_EQ(at(a), start);
    setTimeScale(0.5f);
    stepFrames(60);  // 0.5 s of game time at 3 units per second
    EXPECT_NEAR(at(a).x, 1.5f, 0.15f);
    // Velocity is in units per game second, so it stays at 3 although the object covers only 1.5
    // units in a real second.
    EXPECT_NEAR(a.velocity().x, 3.0f, 0.1f);
    EXPECT_NEAR(a.transform().forward().x, 1.0f, 0.01f);  // +x
}

TEST_F(NavigationTest, PathStateAndRemainingDistanceAroundTheWall)
{
    buildMap();
    NavAgent& a = agent("A", {-5, 0, 0});
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    // SetDestination accepts the target at once, but the path itself is found while frames run, so
    // it is pending until then.
    EXPECT_TRUE(a.pathPending());
    stepFrames(2);
    EXPECT_FALSE(a.pathPending());
    // Around the end of the wall (z = 6, kept 0.3 clear) and back: well over the straight 10.
    EXPECT_GT(a.remainingDistance(), 2 * std::sqrt(5.0f * 5.0f + 6.0f * 6.0f) - 0.5f);
    ASSERT_TRUE(walkUntilArrived({&a}, 10.0));
    // Exactly 0 after arrival, not the small distance at which the agent stopped.
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

TEST_F(NavigationTest, WithoutBrakingTheAgentArrivesAtFullSpeed)
{
    buildMap(false);
    double seconds[2] = {0, 0};
    for (int braking = 0; braking < 2; ++braking) {
        // The two runs use lanes 5 apart, at z = 0 without braking and z = 5 with it.
        NavAgent& a = agent("A", {0, 0, static_cast<float>(braking * 5)}, 5.0f);
        a.setAutoBraking(braking == 1);
        ASSERT_TRUE(a.SetDestination({5, 0, static_cast<float>(braking * 5)}));
        // Both times come from the world's clock, so the comparison does not depend on how fast
        // the test itself runs.
        const double start = world().clock().time();
        ASSERT_TRUE(walkUntilArrived({&a}, 5.0));
        seconds[braking] = world().clock().time() - start;
        EXPECT_LT(groundDistance(at(a), {5, 0, static_cast<float>(braking * 5)}), 0.06f) << braking;
        // The first agent is switched off so that it takes no part in the second run.
        a.setEnabled(false);
    }
    // The way takes 1 s at full speed, and speeding up at 50 costs about 0.05 s more. The limit of
    // 1.1 leaves no time for slowing down.
    EXPECT_LT(seconds[0], 1.1);  // 5 units at 5 per second
    EXPECT_GT(seconds[1], seconds[0]);
}

TEST_F(NavigationTest, NavigationRayStopsAtTheWall)
{
    buildMap();
    NavRaycastHit hit;
    EXPECT_TRUE(nav().raycast({-5, 0, 0}, {5, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -1.3f, 0.3f);  // the wall's face, less the mesh's clearance
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.1f);
    // The ray starts at x = -5 and runs along x, so a hit near -1.3 means a distance near 3.7.
    EXPECT_NEAR(hit.distance, hit.position.x + 5.0f, 0.01f);
    // At z = 8 the ray passes beyond the wall's end at 6. It returns false, and the position is
    // then the end of the ray.
    EXPECT_FALSE(nav().raycast({-5, 0, 8}, {5, 0, 8}, hit));
    EXPECT_EQ(hit.position, Vector3(5, 0, 8));
    NavAgent& a = agent("A", {-5, 0, 0});
    // The agent's own ray starts where the agent stands. Both targets lie half a unit below the
    // floor's top, and only the wall decides the answer.
    EXPECT_FALSE(a.Raycast({-5, -0.5f, 3}, hit));
    EXPECT_TRUE(a.Raycast({5, -0.5f, 0}, hit));
}

TEST_F(NavigationTest, AgentsKeepClearOfAnObstacleThatStaysPut)
{
    buildMap(false);
    SceneObject& post = world().createObject("Post");
    // The mesh was built from the bare floor, so the clearance has to come from this component and
    // not from a gap in the built geometry.
    NavObstacle& obstacle = post.addComponent<NavObstacle>();
    obstacle.setRadius(1.0f);
    NavAgent& a = agent("A", {-6, 0, 0.1f}, 4.0f);
    ASSERT_TRUE(a.SetDestination({6, 0, 0}));
    float closest = 100.0f;
    // The loop ends on arrival or after 6 seconds, and the next check tells which. The way of 12
    // units takes about 3 seconds at this speed.
    for (int frame = 0; frame < 60 * 6 && a.hasPath(); ++frame) {
        stepFrames(1);
        closest = std::min(closest, groundDistance(at(a), {0, 0, 0}));
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_GT(closest, 1.4f);  // both radii, less a little
    EXPECT_EQ(post.transform().position(), Vector3(0, 0, 0));
    obstacle.setEnabled(false);
    a.transform().setPosition({-6, 0, 0});
    // A frame lets the agent take over the hand move, so the new path is planned from the start
    // and not from where it last stood.
    stepFrames(1);
    ASSERT_TRUE(a.SetDestination({6, 0, 0}));
    // The minimum starts over so that the second crossing is judged alone.
    closest = 100.0f;
    for (int frame = 0; frame < 60 * 6 && a.hasPath(); ++frame) {
        stepFrames(1);
        closest = std::min(closest, groundDistance(at(a), {0, 0, 0}));
    }
    EXPECT_LT(closest, 0.2f);  // straight through where it stood
}

TEST_F(NavigationTest, ObjectsOwnObstacleRestsWhileItsAgentIsOn)
{
    buildMap(false);
    NavAgent& hero = agent("Hero", {0, 0, 0});
    // The agent and the obstacle share one centre. If both took part at once, the obstacle would
    // push its own agent, and the exact comparison below would fail.
    hero.gameObject().addComponent<NavObstacle>().setRadius(0.5f);
    const Vector3 start = at(hero);
    stepFrames(30);
    EXPECT_EQ(at(hero), start);
    hero.setEnabled(false);  // now the obstacle stands in for it
    NavAgent& walker = agent("Walker", {-4, 0, 0.1f}, 4.0f);
    ASSERT_TRUE(walker.SetDestination({4, 0, 0}));
    float closest = 100.0f;
    for (int frame = 0; frame < 60 * 4 && walker.hasPath(); ++frame) {
        stepFrames(1);
        closest = std::min(closest, groundDistance(at(walker), start));
    }
    // Both radii are 0.5, so the walker should pass about 1 away; 0.1 is allowed for give.
    EXPECT_GT(closest, 0.9f);
    EXPECT_EQ(at(hero), start);
}

TEST_F(NavigationTest, MoreImportantAgentPushesALessImportantOneAside)
{
    buildMap(false);
    float swerve[2] = {0, 0};
    const int priorities[2] = {10, 50};
    for (int i = 0; i < 2; ++i) {
        NavAgent& walker = agent("Walker", {-4, 0, 0}, 3.0f);
        // The stander is 0.3 off the walker's line, while the radii need 1 between the centres.
        // The walker cannot get past unless one of them moves aside.
        NavAgent& stander = agent("Stander", {0, 0, 0.3f});
        // A lower number is more important. The stander keeps the default priority, which the 50
        // of the second round equals.
        walker.setAvoidancePriority(priorities[i]);
        // With its own avoidance off, any sideways motion of the walker comes from the crowd
        // pushing the two apart.
        walker.setObstacleAvoidance(engine::ObstacleAvoidance::None);
        ASSERT_TRUE(walker.SetDestination({4, 0, 0}));
        for (int frame = 0; frame < 60 * 4 && walker.hasPath(); ++frame) {
            stepFrames(1);
            swerve[i] = std::max(swerve[i], std::fabs(at(walker).z));
            EXPECT_GT(groundDistance(at(stander), at(walker)), 0.9f) << priorities[i];
        }
        EXPECT_FALSE(walker.hasPath()) << priorities[i];
        // Both are removed so that the second round starts with an empty floor.
        world().destroyImmediate(walker.gameObject());
        world().destroyImmediate(stander.gameObject());
    }
    EXPECT_LT(swerve[0], 0.05f);  // it keeps its line; the stander makes room
    EXPECT_GT(swerve[1], 0.1f);   // equals give way to each other
}

TEST_F(NavigationTest, AgentThatStoodStillAvoidsOnceItWalks)
{
    // Standing with nobody moving near, or held stopped on its way while another walks past within its reach.
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped on its way" : "stood idle");
        // Each case needs agents that have never moved or avoided before, so it gets a new world,
        // and with it the mesh has to be built again.
        restartWorld();
        buildMap(false);
        NavAgent& stander = agent("Stander", {-6, 0, 0.1f});
        // For the stopped case the passer walks by at z = 3, near the stander; otherwise it stays
        // in a far corner, so the crowd is busy but nobody comes close.
        NavAgent& passer = agent("Passer", stopped ? Vector3{-9, 0, 3} : Vector3{-17, 0, -17});
        ASSERT_TRUE(passer.SetDestination(stopped ? Vector3{-3, 0, 3} : Vector3{-17, 0, -12}));
        if (stopped) {
            ASSERT_TRUE(stander.SetDestination({8, 0, 0.1f}));
            // The agent keeps its destination but must not move, which the exact distance of 0
            // below confirms.
            stander.setStopped(true);
        }
        stepFrames(60);
        EXPECT_EQ(groundDistance(at(stander), {-6, 0, 0.1f}), 0.0f);
        NavAgent& oncoming = agent("Oncoming", {6, 0, 0}, 3.0f);
        // The oncoming agent does not steer aside, so a swerve before contact has to be the
        // stander's own.
        oncoming.setObstacleAvoidance(engine::ObstacleAvoidance::None);
        ASSERT_TRUE(oncoming.SetDestination({-8, 0, 0}));
        ASSERT_TRUE(stander.SetDestination({8, 0, 0.1f}));
        if (stopped) {
            stander.setStopped(false);
        }
        float swerve = 0.0f;
        // Contact begins at a distance of 1, the sum of the radii. Stopping at 1.2 keeps the push
        // of touching agents out of the measured swerve.
        for (int frame = 0; frame < 60 * 6 && groundDistance(at(oncoming), at(stander)) > 1.2f; ++frame) {
            stepFrames(1);
            swerve = std::max(swerve, std::fabs(at(stander).z - 0.1f));
        }
        EXPECT_GT(swerve, 0.05f);  // before they touch: its own avoidance, not the crowd's push
    }
}

TEST_F(NavigationTest, StandingCrowdStaysPutYetPartsANewcomerThatTouches)
{
    buildMap(false);
    NavAgent& a = agent("A", {0, 0, 0});
    NavAgent& far = agent("Far", {-15, 0, -15});
    stepFrames(30);  // nobody moves
    EXPECT_EQ(groundDistance(at(a), {0, 0, 0}), 0.0f);
    EXPECT_EQ(groundDistance(at(far), {-15, 0, -15}), 0.0f);
    NavAgent& b = agent("B", {0.3f, 0, 0});  // inside A's radius, and neither has a destination
    stepFrames(30);
    // The two started 0.3 apart and must be moved to the sum of their radii, with 0.01 for
    // rounding.
    EXPECT_GE(groundDistance(at(a), at(b)), 0.99f);
    const Vector3 restA = at(a);
    const Vector3 restB = at(b);
    stepFrames(30);
    EXPECT_EQ(at(a), restA);
    // Exact equality: once parted, the agents rest and do not creep or jitter.
    EXPECT_EQ(at(b), restB);
    ASSERT_TRUE(far.SetDestination({-15, 0, -10}));  // a standing crowd still takes destinations at once
    stepFrames(1);
    // A single frame must already show movement, so a crowd at rest may not wait before it takes
    // up a new destination.
    EXPECT_GT(groundDistance(at(far), {-15, 0, -15}), 0.0f);
}

TEST_F(NavigationTest, CrowdGrowsPastItsFirstSize)
{
    buildMap(false);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // Fifteen columns and ten rows, 2 apart, from (-15, -10) to (13, 8). All of them fit on
        // the 40 x 40 floor without touching.
        agents.push_back(&agent("A", {static_cast<float>(i % 15) * 2 - 15, 0, static_cast<float>(i / 15) * 2 - 10}));
    }
    int onMesh = 0;
    for (const NavAgent* a : agents) {
        onMesh += a->isOnNavMesh() ? 1 : 0;
    }
    EXPECT_EQ(onMesh, 150);
    // The agent added last must be able to walk, not merely be counted.
    EXPECT_TRUE(agents.back()->SetDestination({15, 0, 15}));
}

TEST_F(NavigationTest, PriorityIsClampedToItsRange)
{
    // No mesh is built here, since the priority is a plain setting that works without one.
    NavAgent& a = agent("A", {0, 0, 0});
    const struct {
        int given;
        int kept;
    } cases[] = {{0, 1}, {1, 1}, {49, 49}, {99, 99}, {120, 99}};
    // The range is 1 to 99: 0 becomes 1 and 120 becomes 99, while both limits and a value between
    // them stay as given.
    for (const auto& c : cases) {
        a.setAvoidancePriority(c.given);
        EXPECT_EQ(a.avoidancePriority(), c.kept) << c.given;
    }
}

}  // namespace
