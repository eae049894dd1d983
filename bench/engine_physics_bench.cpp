// Collision queries and the physics step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

/// 500 spheres and boxes scattered over a 100 x 100 field, some turned, on four layers.
void scatter(engine::World& world, int count, std::mt19937& rng)
{
    std::uniform_real_distribution<float> place(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(0.3f, 2.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = world.createObject("C");
        o.setLayer(8 + i % 4);
        o.transform().setPosition({place(rng), 0.0f, place(rng)});
        if (i % 2 == 0) {
            o.addComponent<engine::SphereCollider>(size(rng));
        } else {
            o.transform().setRotation(Quaternion::Euler(0, angle(rng), 0));
            o.addComponent<engine::BoxCollider>(Vector3(size(rng), 2.0f, size(rng) * 3.0f));
        }
    }
}

std::vector<Vector3> directions(int count, std::mt19937& rng)
{
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * engine::Mathf::PI);
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) {
        const float a = angle(rng);
        out.emplace_back(std::cos(a), 0.0f, std::sin(a));
    }
    return out;
}

std::vector<Vector3> origins(int count, std::mt19937& rng)
{
    std::uniform_real_distribution<float> place(-50.0f, 50.0f);
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(place(rng), 0.0f, place(rng));
    }
    return out;
}

// range(0): cast length (20: across a room; 1: one body step with its pull-back).
void BM_SphereCastAmong500(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    std::mt19937 rng(7);
    scatter(world, 500, rng);
    auto& physics = world.system<engine::PhysicsWorld>();
    const auto from = origins(256, rng);
    const auto dirs = directions(256, rng);
    const engine::QueryFilter filter{(1 << 8) | (1 << 9) | (1 << 10), false, nullptr};
    size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        engine::PhysicsHit hit;
        const float length = static_cast<float>(state.range(0));
        hits += physics.sphereCast(from[i % 256], 0.3f, dirs[i % 256], length, hit, filter) ? 1 : 0;
        ++i;
    }
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
    state.SetItemsProcessed(static_cast<long>(i));
}
BENCHMARK(BM_SphereCastAmong500)->Arg(20)->Arg(1);

void BM_RaycastAllAmong500(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    std::mt19937 rng(11);
    scatter(world, 500, rng);
    auto& physics = world.system<engine::PhysicsWorld>();
    const auto from = origins(256, rng);
    const auto dirs = directions(256, rng);
    size_t i = 0;
    size_t hits = 0;
    for (auto _ : state) {
        hits += physics.raycastAll(from[i % 256], dirs[i % 256], 50.0f).size();
        ++i;
    }
    state.counters["hits/ray"] = static_cast<double>(hits) / static_cast<double>(i);
    state.SetItemsProcessed(static_cast<long>(i));
}
BENCHMARK(BM_RaycastAllAmong500);

/// Circles its object around a centre at each physics step.
class Circler : public engine::Component {
public:
    Circler(Vector3 centre, float radius, float phase) : centre_(centre), radius_(radius), phase_(phase) {}
    void FixedUpdate() override
    {
        phase_ += 0.05f;
        transform().setPosition(centre_ + Vector3(std::cos(phase_), 0.0f, std::sin(phase_)) * radius_);
    }

private:
    Vector3 centre_;
    float radius_;
    float phase_;
};

/// Counts trigger events so the work is not optimised away.
class EventCount : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override { ++count; }
    void OnTriggerStay(engine::Collider&) override { ++count; }
    void OnTriggerExit(engine::Collider&) override { ++count; }
    long count = 0;
};

void BM_PhysicsStep200Moving50Triggers(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    world.clock().setFrameLength(engine::Clock::FixedDeltaTime);  // one physics step a frame
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-40.0f, 40.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<EventCount*> counters;
    for (int i = 0; i < 50; ++i) {
        engine::SceneObject& o = world.createObject("Trigger");
        o.transform().setPosition({place(rng), 0.0f, place(rng)});
        auto& box = o.addComponent<engine::BoxCollider>(Vector3(4, 2, 4));
        box.setTrigger(true);
        counters.push_back(&o.addComponent<EventCount>());
    }
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject& o = world.createObject("Mover");
        const Vector3 centre(place(rng), 0.0f, place(rng));
        o.transform().setPosition(centre);
        o.addComponent<engine::SphereCollider>(0.5f);
        o.addComponent<Circler>(centre, 3.0f + 5.0f * unit(rng), 6.28f * unit(rng));
    }
    world.step();
    const long steps0 = static_cast<long>(world.clock().fixedTime() / engine::Clock::FixedDeltaTime + 0.5);
    for (auto _ : state) {
        world.step();
    }
    long events = 0;
    for (const EventCount* c : counters) {
        events += c->count;
    }
    const long steps = static_cast<long>(world.clock().fixedTime() / engine::Clock::FixedDeltaTime + 0.5) - steps0;
    state.counters["steps/frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(std::max(steps, 1L));
    state.counters["overlaps"] = world.system<engine::PhysicsWorld>().overlapCount();
}
BENCHMARK(BM_PhysicsStep200Moving50Triggers);

}  // namespace
