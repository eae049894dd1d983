// Collision queries and the physics step.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/WorldTest.h"

// Counts heap allocations, so that a benchmark can report those of its measured loop.
namespace {
// Constant-initialised to zero, so it is ready before a static constructor of another source file
// can allocate. BM_PhysicsStep reads it before and after its loop and reports the difference.
std::atomic<long> g_allocations{0};
}

// Replaces the global allocator for the whole program, not just this benchmark: allocations of the
// engine, the standard library and other threads count too. The default array and nothrow forms of
// new forward here, while over-aligned ones do not and stay uncounted.
void* operator new(std::size_t size)
{
    // Relaxed order is enough, because only the total matters and no other data is handed between
    // threads through the counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte and gets a pointer of its own.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// Must stay paired with the replaced new: its blocks come from malloc, so they have to go back
// through free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The sized form, which compilers may call when the type is known. The size is ignored, since free
// needs only the pointer.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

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
        // Layers go round 8, 9, 10, 11 while shapes alternate, so spheres land on 8 and 10 and
        // boxes on 9 and 11. A query that leaves out layer 11 therefore skips half of the boxes
        // and no sphere.
        o.setLayer(8 + i % 4);
        o.transform().setPosition({place(rng), 0.0f, place(rng)});
        if (i % 2 == 0) {
            o.addComponent<engine::SphereCollider>(size(rng));
        } else {
            o.transform().setRotation(Quaternion::Euler(0, angle(rng), 0));
            // The third side is drawn from 0.9 to 6, so many boxes are long and thin, and the turn
            // about the vertical axis keeps them from lining up with the field.
            o.addComponent<engine::BoxCollider>(Vector3(size(rng), 2.0f, size(rng) * 3.0f));
        }
    }
}

// Unit vectors in the horizontal plane, from an angle in radians: cosine and sine squared add up
// to 1, so the length given to a cast is a true distance.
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

// Start points on the same field and at the same height 0 as the colliders of scatter. Nothing
// keeps them apart, so a cast may begin inside a collider.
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
    // The fixed seed makes runs comparable. Colliders, origins and directions draw from this one
    // generator in turn, so an added draw or a changed order gives a different scene.
    std::mt19937 rng(7);
    scatter(world, 500, rng);
    auto& physics = world.system<engine::PhysicsWorld>();
    const auto from = origins(256, rng);
    const auto dirs = directions(256, rng);
    // A mask with one bit per layer: 8, 9 and 10 pass and 11 does not. Of the 500 colliders 375
    // can be hit, so filtering is part of the measured work.
    const engine::QueryFilter filter{(1 << 8) | (1 << 9) | (1 << 10), false, nullptr};
    size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        engine::PhysicsHit hit;
        const float length = static_cast<float>(state.range(0));
        // The 256 prepared rays are reused in a circle, which keeps random number generation out
        // of the measured loop. Cast 256 uses ray 0 again.
        hits += physics.sphereCast(from[i % 256], 0.3f, dirs[i % 256], length, hit, filter) ? 1 : 0;
        ++i;
    }
    // After the loop i equals the number of casts, so it serves as the divisor here and as the
    // item count below.
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(i);
    state.SetItemsProcessed(static_cast<long>(i));
}
BENCHMARK(BM_SphereCastAmong500)->Arg(20)->Arg(1);

// A one-step sphere cast among N colliders at a fixed density (the field grows with N).
// range(0): colliders.
void BM_SphereCast(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    std::mt19937 rng(7);
    const int n = static_cast<int>(state.range(0));
    // The side grows with the square root of the count, so the area grows with the count itself.
    // 500 colliders give a half side of 50 and 2000 give 100: both are 0.05 colliders per square
    // unit.
    const float half = 50.0f * std::sqrt(static_cast<float>(n) / 500.0f);
    std::uniform_real_distribution<float> place(-half, half);
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = world.createObject("C");
        o.setLayer(8);
        o.transform().setPosition({place(rng), 0.0f, place(rng)});
        o.addComponent<engine::SphereCollider>(1.0f);
    }
    auto& physics = world.system<engine::PhysicsWorld>();
    const auto dirs = directions(256, rng);
    std::vector<Vector3> from;
    for (int i = 0; i < 256; ++i) {
        // Origins come from the same scaled range, so casts start within the populated field at
        // each size.
        from.emplace_back(place(rng), 0.0f, place(rng));
    }
    const engine::QueryFilter filter{1 << 8, false, nullptr};
    size_t i = 0;
    for (auto _ : state) {
        engine::PhysicsHit hit;
        // The result is used for nothing else, so DoNotOptimize keeps the compiler from dropping
        // it.
        benchmark::DoNotOptimize(physics.sphereCast(from[i % 256], 0.3f, dirs[i % 256], 1.0f, hit, filter));
        ++i;
    }
    state.SetItemsProcessed(static_cast<long>(i));
}
BENCHMARK(BM_SphereCast)->Arg(100)->Arg(500)->Arg(2000);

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
        // No filter is passed, so the default one applies. The sum of the result sizes gives the
        // average reported as hits/ray, and it also keeps the results in use.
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
        // The step is in radians, so a full circle takes about 126 physics steps (6.28 / 0.05).
        phase_ += 0.05f;
        // The position is worked out anew from the centre, not added to the last one, so rounding
        // errors do not make the circle drift.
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

/// One frame of a measured loop; kept out of line so that a profiler can count only these frames
/// (valgrind --toggle-collect=measuredStep), not those of the setup.
[[gnu::noinline]] void measuredStep(engine::World& world)
{
    world.step();
}

void BM_PhysicsStep200Moving50Triggers(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    world.clock().setFrameLength(engine::Clock::FixedDeltaTime);  // one physics step a frame
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-40.0f, 40.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The components belong to their scene objects. These pointers stay usable because the
    // benchmark destroys no object before it reads the counts.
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
        // Radii run from 3 to 8 and phases over about one full turn, so the movers are spread out.
        // Each is placed at its centre first and jumps to its circle at its first physics step.
        o.addComponent<Circler>(centre, 3.0f + 5.0f * unit(rng), 6.28f * unit(rng));
    }
    // One frame outside the measured loop takes the work of the first step on new objects,
    // including the movers' jump to their circles.
    world.step();
    // Adding 0.5 before the cast rounds to the nearest step: a quotient of 0.9999 would otherwise
    // be cut to 0.
    const long steps0 = static_cast<long>(world.clock().fixedTime() / engine::Clock::FixedDeltaTime + 0.5);
    for (auto _ : state) {
        measuredStep(world);
    }
    long events = 0;
    for (const EventCount* c : counters) {
        events += c->count;
    }
    const long steps = static_cast<long>(world.clock().fixedTime() / engine::Clock::FixedDeltaTime + 0.5) - steps0;
    state.counters["steps/frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    // At least 1 is used as the divisor, so a run without a physics step does not divide by zero.
    state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(std::max(steps, 1L));
    state.counters["overlaps"] = world.system<engine::PhysicsWorld>().overlapCount();
}
BENCHMARK(BM_PhysicsStep200Moving50Triggers);

// One physics step of N colliders at a fixed density: a tenth move in circles, a tenth are triggers,
// the rest stand still. Reports the time per collider and the heap allocations per step.
// range(0): colliders.
void BM_PhysicsStep(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    world.clock().setFrameLength(engine::Clock::FixedDeltaTime);  // one physics step a frame
    const int n = static_cast<int>(state.range(0));
    // The same scaling as in BM_SphereCast with another base: 250 objects give a half side of 40,
    // and 1000 would give 80.
    const float half = 40.0f * std::sqrt(static_cast<float>(n) / 250.0f);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-half, half);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& o = world.createObject("C");
        const Vector3 centre(place(rng), 0.0f, place(rng));
        o.transform().setPosition(centre);
        // The index modulo 10 sets the role: 0 is a trigger, 1 a moving sphere, 2 to 9 standing
        // spheres. With 100 objects that makes 10, 10 and 80.
        if (i % 10 == 0) {
            auto& box = o.addComponent<engine::BoxCollider>(Vector3(4, 2, 4));
            box.setTrigger(true);
            o.addComponent<EventCount>();
        } else {
            o.addComponent<engine::SphereCollider>(0.5f);
            if (i % 10 == 1) {
                o.addComponent<Circler>(centre, 3.0f + 5.0f * unit(rng), 6.28f * unit(rng));
            }
        }
    }
    // These frames run before the counter is read, so allocations for first-time growth in them do
    // not show up in allocs/step.
    for (int i = 0; i < 5; ++i) {
        world.step();
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        measuredStep(world);
    }
    // Read straight after the loop, before the counters below are filled, because inserting them
    // can allocate as well.
    const long allocations = g_allocations.load() - before;
    // The divisor is the number of triggers, rounded up because index 0 is one: 100 objects have
    // 10, and 101 would have 11.
    state.counters["overlaps/trigger"] =
        static_cast<double>(world.system<engine::PhysicsWorld>().overlapCount()) / static_cast<double>((n + 9) / 10);
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // kIsRate divides the collider steps by the measured time and kInvert turns that into time per
    // collider: 50 microseconds a step with 100 colliders gives 500 ns.
    state.counters["ns/collider"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(500)->Arg(2000);

}  // namespace
