// Particle systems: emission, stop and clear, and collisions reported to the system's components.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleCollisionWorld.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PhysicsParticleCollisionWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vector3;

// Records every report with the number of contacts it carried.
class CollisionReceiver : public engine::Component {
public:
    void OnParticleCollision(SceneObject& other) override
    {
        hits.push_back(other.name());
        // The system's collision events are read during the callback, when they hold the contacts
        // of this report. The receiver must sit on the same object as the system, as the pointer
        // is used unchecked. The sum runs over all reports until a test resets it.
        contacts += static_cast<int>(getComponent<ParticleSystem>()->collisionEvents().size());
    }
    std::vector<std::string> hits;
    int contacts = 0;
};

// A wall filling the plane z = wallZ, on one layer; segments that cross it hit it.
class PlaneWall : public engine::ParticleCollisionWorld {
public:
    // Keeps a reference, so the wall object must outlive this world.
    PlaneWall(SceneObject& wall, float z) : wall_(wall), z_(z) {}
    std::optional<engine::ParticleHit> cast(Vector3 from, Vector3 to, float, int layerMask) override
    {
        // Only moves towards greater z can hit, and one that starts or ends exactly on the plane
        // counts. Equal z values are turned away because the division below would be by zero; this
        // also keeps a particle lying still on the wall from being reported again in each frame.
        if ((layerMask & (1 << wall_.layer())) == 0 || from.z > z_ || to.z < z_ || from.z == to.z) {
            return std::nullopt;
        }
        // The share of the move made before the plane: from z = 1.9 to 2.1 with the wall at 2.0, t
        // is 0.5 and the hit lies halfway. The normal points back at the arriving particle.
        const float t = (z_ - from.z) / (to.z - from.z);
        const Vector3 point = from + (to - from) * t;
        return engine::ParticleHit{point, {0, 0, -1}, Vector3::Distance(from, point), &wall_};
    }

private:
    SceneObject& wall_;
    float z_;
};

class ParticleSystemTest : public engine::testing::WorldTest {
protected:
    // With these settings a particle travels 10 units in a second, one is emitted every 0.1 s, and
    // none dies of age in tests shorter than 5 s. At 60 frames a second, that is one particle per
    // six frames.
    ParticleSystemTest() : object(world().createObject("Rain")), system(object.addComponent<ParticleSystem>())
    {
        system.main().startSpeed = 10.0f;
        system.main().emissionRate = 10.0f;
        system.main().startLifetime = 5.0f;
    }

    // Must stay declared before system, whose initialiser uses it; members are initialised in the
    // order of declaration.
    SceneObject& object;
    ParticleSystem& system;
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate)
{
    // No test code has called play(): adding the component to an active object is enough.
    EXPECT_TRUE(system.isPlaying());
    stepFrames(60);
    EXPECT_EQ(system.particleCount(), 10);
    // Emitted along the object's forward axis at the start speed.
    const engine::Particle& first = system.particles().front();
    // The tolerance is a little more than one frame's travel, 10 / 60 = 0.167, so the position may
    // be up to a frame out of step with the age.
    EXPECT_NEAR(first.position.z, 10.0f * first.age, 0.2f);
    EXPECT_NEAR(first.position.x, 0.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesLiveParticles)
{
    stepFrames(30);
    const int live = system.particleCount();
    ASSERT_GT(live, 0);
    system.stop();
    EXPECT_FALSE(system.isPlaying());
    // Even the oldest particle is only about 1 s old after this, far from its 5 s lifetime, so the
    // count can change only through new emission.
    stepFrames(30);
    EXPECT_EQ(system.particleCount(), live);  // they live on, no new ones
    system.clear();
    EXPECT_EQ(system.particleCount(), 0);
    // Clearing must not start emission again.
    stepFrames(10);
    EXPECT_EQ(system.particleCount(), 0);
    system.play();
    // 12 frames are 0.2 s, which at 10 a second makes two particles.
    stepFrames(12);
    EXPECT_EQ(system.particleCount(), 2);
}

TEST_F(ParticleSystemTest, NonLoopingSystemEndsAfterItsDurationAndLastParticle)
{
    // Ends the run that began by itself, so that play() starts a new one under the settings below.
    system.stop();
    system.clear();
    system.main().loop = false;
    system.main().duration = 0.5f;
    system.main().startLifetime = 0.2f;
    system.main().emissionRate = 20.0f;
    system.play();
    // 31 frames are 0.517 s, just past the duration of 0.5 s. Emission is over, but the last
    // particles live for 0.2 s, and the system counts as playing until they are gone.
    stepFrames(31);
    EXPECT_FALSE(system.isEmitting());
    EXPECT_TRUE(system.isPlaying());
    // 44 frames in all, or 0.733 s: past 0.5 + 0.2, when the last particle has died.
    stepFrames(13);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
}

TEST_F(ParticleSystemTest, MaximumParticlesCapsEmission)
{
    system.main().maxParticles = 3;
    // The cap holds for a direct emit as well as for the steady rate. The three particles outlive
    // the 60 frames, so no place becomes free.
    system.emit(10);
    stepFrames(60);
    EXPECT_EQ(system.particleCount(), 3);
}

TEST_F(ParticleSystemTest, HidingClearsAndShowingPlaysAfresh)
{
    stepFrames(30);
    object.setActive(false);
    // Checked without stepping a frame: hiding has to clear at once.
    EXPECT_EQ(system.particleCount(), 0);
    object.setActive(true);
    EXPECT_TRUE(system.isPlaying());
    EXPECT_FLOAT_EQ(system.time(), 0.0f);
    // The count starts from zero again: 0.2 s gives two, with nothing left from the 30 frames
    // before.
    stepFrames(12);
    EXPECT_EQ(system.particleCount(), 2);
}

TEST_F(ParticleSystemTest, SystemsAdvanceOnlyWhileSwitchedOnUnderTheirParents)
{
    SceneObject& parent = world().createObject("Pool");
    SceneObject& child = world().createObject("Spark");
    child.transform().setParent(&parent.transform());
    auto& spark = child.addComponent<ParticleSystem>();
    spark.main().emissionRate = 10.0f;
    // Only the parent is switched off; the child's own state stays on, so the system must heed its
    // ancestors.
    parent.setActive(false);
    stepFrames(30);
    EXPECT_EQ(spark.particleCount(), 0);
    parent.setActive(true);
    stepFrames(12);
    EXPECT_EQ(spark.particleCount(), 2);
    // Switching the component itself off and on also starts afresh. The two particles are dropped,
    // and six frames, 0.1 s, bring one new one.
    spark.setEnabled(false);
    spark.setEnabled(true);
    stepFrames(6);
    EXPECT_EQ(spark.particleCount(), 1);
    // The fixture's system went on beside it all along, and after it is destroyed: 54 frames.
    world().destroy(child);
    stepFrames(6);
    // 30 + 12 + 6 + 6 frames are 0.9 s, nine particles at 10 a second.
    EXPECT_EQ(system.particleCount(), 9);
}

TEST_F(ParticleSystemTest, CollisionsAreReportedOncePerObjectAndFrameAgainstTheLayerMask)
{
    SceneObject& wall = world().createObject("Wall");
    wall.setLayer(9);
    world().system<engine::FxSystem>().setCollisionWorld(std::make_shared<PlaneWall>(wall, 2.0f));
    auto& receiver = object.addComponent<CollisionReceiver>();
    system.collision().enabled = true;
    // Leaves only the particles emitted by hand, so the contacts can be counted exactly. A stopped
    // system still moves its particles and reports their collisions.
    system.stop();
    system.emit(3);  // three particles reach the wall in the same frame

    stepFrames(13);  // 2 units at 10 per second: 0.2 s
    // One call for the object, carrying all three contacts.
    ASSERT_EQ(receiver.hits.size(), 1u);
    EXPECT_EQ(receiver.hits[0], "Wall");
    EXPECT_EQ(receiver.contacts, 3);
    for (const auto& p : system.particles()) {
        EXPECT_LE(p.position.z, 2.0f);
        EXPECT_EQ(p.velocity, Vector3(0, 0, 0));  // no bounce
    }

    // A later frame's report carries that frame's contacts alone.
    system.clear();
    system.emit(2);
    stepFrames(13);
    ASSERT_EQ(receiver.hits.size(), 2u);
    // 3 from the first report and 2 from this one. Had the old contacts been kept, the sum would
    // be 8.
    EXPECT_EQ(receiver.contacts, 5);

    system.clear();
    receiver.hits.clear();
    receiver.contacts = 0;
    // Every layer but the wall's. In the 30 frames below the particle covers 5 units, well past
    // the wall at 2, so a hit would have shown.
    system.collision().collidesWith = ~(1 << 9);
    system.emit(1);
    stepFrames(30);
    EXPECT_TRUE(receiver.hits.empty());
}

TEST_F(ParticleSystemTest, AReceiverThatDestroysTheSystemAtOnceEndsTheReport)
{
    class Destroyer : public engine::Component {
    public:
        explicit Destroyer(int& reports) : reports(reports) {}
        void OnParticleCollision(SceneObject&) override
        {
            // Counted before the destruction, which takes this component along with its object.
            // The counter itself belongs to the test and outlives it.
            ++reports;
            world().destroyImmediate(gameObject());
        }
        int& reports;
    };
    SceneObject& wall = world().createObject("Wall");
    world().system<engine::FxSystem>().setCollisionWorld(std::make_shared<PlaneWall>(wall, 2.0f));
    int reports = 0;
    object.addComponent<Destroyer>(reports);
    auto& other = world().createObject("Other").addComponent<ParticleSystem>();
    auto& otherReceiver = other.gameObject().addComponent<CollisionReceiver>();
    // Gives the second system the same speed, so both reach the wall in the same frame.
    other.main() = system.main();
    for (ParticleSystem* s : {&system, &other}) {
        s->collision().enabled = true;
        s->stop();
        s->emit(2);
    }
    // The wall is 0.2 s away and this is 0.33 s. From here on system refers to a destroyed
    // component and must not be used.
    stepFrames(20);
    EXPECT_EQ(reports, 1);
    // The second system still gets its report although the first vanished during its own.
    EXPECT_EQ(otherReceiver.hits.size(), 1u);
}

TEST_F(ParticleSystemTest, LifetimeLossOfOneKillsOnContactAndBounceReflects)
{
    SceneObject& wall = world().createObject("Wall");
    world().system<engine::FxSystem>().setCollisionWorld(std::make_shared<PlaneWall>(wall, 1.0f));
    system.stop();
    system.collision().enabled = true;
    system.collision().bounce = 0.5f;
    system.emit(1);
    // The wall is 1 unit away, reached after 0.1 s; seven frames are 0.117 s. The speed of 10
    // comes back as -5 with a bounce of 0.5.
    stepFrames(7);
    ASSERT_EQ(system.particleCount(), 1);
    EXPECT_NEAR(system.particles()[0].velocity.z, -5.0f, 1e-4f);

    system.clear();
    // Bounce is still set, but a particle that loses its whole lifetime on contact is removed all
    // the same.
    system.collision().lifetimeLoss = 1.0f;
    system.emit(1);
    stepFrames(7);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, WorldCollisionWithAWallReportsTheWallsObject)
{
    // GetMask below finds the layer by this name, so the name has to be given first.
    world().layers().setName(9, "Wall");
    SceneObject& wall = world().createObject("StoneWall");
    wall.setLayer(9);
    wall.transform().setPosition({0, 0, 5});
    wall.addComponent<engine::BoxCollider>(Vector3{10, 10, 1});
    SceneObject& other = world().createObject("Pillar");
    other.transform().setPosition({0, 0, 3});
    other.addComponent<engine::BoxCollider>(Vector3{1, 1, 1}).setTrigger(true);  // triggers are passed
    // The colliders were placed after they or their objects were made; this brings the physics
    // world up to date before anything is cast.
    world().system<engine::PhysicsWorld>().syncTransforms();

    auto& receiver = object.addComponent<CollisionReceiver>();
    system.collision().enabled = true;
    system.collision().collidesWith = engine::LayerMask::GetMask({"Wall"});
    stepFrames(60);
    // Without a hit the loop over the names would pass with nothing checked.
    ASSERT_FALSE(receiver.hits.empty());
    for (const auto& name : receiver.hits) {
        EXPECT_EQ(name, "StoneWall");
    }
    for (const auto& p : system.particles()) {
        // The wall is 1 deep around z = 5, so its near face is at 4.5. Particles have to stay
        // short of it, not on it.
        EXPECT_LT(p.position.z, 4.5f);
    }
}

// A batch must find what one cast a move finds, including moves that only the cast's pull-back or its
// sphere bring to a collider, and a batch with a lost (NaN) move.
TEST_F(ParticleSystemTest, BatchCastsFindWhatSingleCastsFind)
{
    SceneObject& wall = world().createObject("Wall");
    wall.transform().setPosition({0, 0, 5});
    wall.addComponent<engine::BoxCollider>(Vector3{10, 10, 1});  // faces at z = 4.5 and 5.5
    SceneObject& post = world().createObject("Post");
    post.transform().setPosition({40, 0, 0});
    post.addComponent<engine::BoxCollider>(Vector3{1, 1, 1});
    world().system<engine::PhysicsWorld>().syncTransforms();
    engine::PhysicsParticleCollisionWorld physics(world());
    const float nan = std::numeric_limits<float>::quiet_NaN();

    using Move = engine::ParticleCollisionWorld::Move;
    const std::vector<Move> moves = {
        {{0, 0, 3}, {0, 0, 5}},             // through the wall's face
        {{0, 0, -20}, {0, 0, -19}},         // far from everything
        {{0, 0, 4.5f}, {0, 0, 4.6f}},       // starts on the face: met thanks to the pull-back
        {{0, 0, 4.495f}, {0, 0, 4.499f}},   // stops short of the face
        {{40, 0, -3}, {40, 0, 0}},          // reaches the post
        {{40.6f, 0, -3}, {40.6f, 0, 3}},    // passes 0.1 beside the post: only a sphere meets it
        {{-30, 0, 0}, {-30, 0, 1}},         // far again
    };
    std::vector<Move> lost(moves.begin(), moves.end());
    // Compared with its own single cast like the others, and it must not spoil the results of its
    // neighbours.
    lost.push_back({{nan, 0, 0}, {nan, 0, 1}});
    for (const float radius : {0.0f, 0.2f}) {
        // The cast gives both pointers one type, which a braced list in a range-for needs.
        for (const std::vector<Move>* batch : {&moves, static_cast<const std::vector<Move>*>(&lost)}) {
            std::vector<std::optional<engine::ParticleHit>> hits;
            // -1 has every bit set, so all layers take part.
            physics.castEach(*batch, radius, -1, hits);
            ASSERT_EQ(hits.size(), batch->size());
            int met = 0;
            for (std::size_t i = 0; i < batch->size(); ++i) {
                const auto one = physics.cast((*batch)[i].from, (*batch)[i].to, radius, -1);
                // Stops the test here on a mismatch, as the lines below read hits[i] whenever the
                // single cast met something.
                ASSERT_EQ(hits[i].has_value(), one.has_value()) << "move " << i << ", radius " << radius;
                if (one) {
                    ++met;
                    EXPECT_EQ(hits[i]->object, one->object);
                    // Compared exactly: a batch may not differ from the single cast even by
                    // rounding.
                    EXPECT_EQ(hits[i]->distance, one->distance);
                }
            }
            // Counting moves from 0, a ray meets 0, 2 and 4. A sphere of 0.2 meets 0, 4 and 5: it
            // gains the pass beside the post and loses the start on the wall's face. The NaN move
            // adds nothing.
            EXPECT_EQ(met, 3) << "radius " << radius;  // a sphere starting in the wall does not meet it
        }
    }
}

}  // namespace
