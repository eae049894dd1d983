// Navigation mesh building and the crowd update.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::NavGeometryKind;
using engine::Quaternion;
using engine::Vector3;

/// A 100 x 100 floor with 36 obstacles of assorted sizes and turns on a jittered grid.
engine::NavMeshGeometry map100()
{
    engine::NavMeshGeometry g;
    g.addBox({0, -0.5f, 0}, {50, 0.5f, 50}, Quaternion::identity(), NavGeometryKind::Ground);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
    std::uniform_real_distribution<float> size(0.5f, 3.0f);
    std::uniform_real_distribution<float> angle(0.0f, 90.0f);
    for (int x = 0; x < 6; ++x) {
        for (int z = 0; z < 6; ++z) {
            const Vector3 at(-40.0f + 16.0f * x + jitter(rng), 1.0f, -40.0f + 16.0f * z + jitter(rng));
            g.addBox(at, {size(rng), 1.0f, size(rng)}, Quaternion::Euler(0, angle(rng), 0), NavGeometryKind::Obstacle);
        }
    }
    return g;
}

/// `count` hero-like agents at random places, each walking to a random place.
std::vector<engine::NavAgent*> placeAgents(engine::World& world, int count, engine::ObstacleAvoidance avoidance,
                                           std::mt19937& rng, std::uniform_real_distribution<float>& place)
{
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = world.createObject("Agent");
        o.transform().setPosition({place(rng), 0.0f, place(rng)});
        auto& a = o.addComponent<engine::NavAgent>();
        a.setSpeed(7.2f);
        a.setAcceleration(1000.0f);
        a.setAngularSpeed(1200.0f);
        a.setRadius(0.3f);
        a.setHeight(1.5f);
        a.setAutoBraking(false);
        a.setObstacleAvoidance(avoidance);
        a.SetDestination({place(rng), 0.0f, place(rng)});
        agents.push_back(&a);
    }
    return agents;
}

void BM_BuildNavMesh100x100With36Obstacles(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    auto& nav = world.system<engine::NavigationWorld>();
    const engine::NavMeshGeometry g = map100();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.buildNavMesh(g));
    }
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_BuildNavMesh100x100With36Obstacles)->Unit(benchmark::kMillisecond);

// One frame of the crowd (1/60 s): steering, avoidance, movement and placing the objects.
// range(0): avoidance quality (4 High, as the heroes use; 0 None).
void BM_CrowdUpdate100Agents(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    auto& nav = world.system<engine::NavigationWorld>();
    nav.buildNavMesh(map100());
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> place(-45.0f, 45.0f);
    const std::vector<engine::NavAgent*> agents =
        placeAgents(world, 100, static_cast<engine::ObstacleAvoidance>(state.range(0)), rng, place);
    world.step();
    long walking = 0;
    for (auto _ : state) {
        nav.onBeforeLateUpdate();
        // Arrived agents set off again (a handful per frame), so the crowd keeps walking.
        for (engine::NavAgent* a : agents) {
            if (!a->hasPath()) {
                a->SetDestination({place(rng), 0.0f, place(rng)});
            } else {
                ++walking;
            }
        }
    }
    state.counters["walking"] = static_cast<double>(walking) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdUpdate100Agents)->Arg(4)->Arg(0);

// One crowd frame of N agents walking (high avoidance). range(0): agents.
void BM_Crowd(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    auto& nav = world.system<engine::NavigationWorld>();
    nav.buildNavMesh(map100());
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> place(-45.0f, 45.0f);
    const std::vector<engine::NavAgent*> agents =
        placeAgents(world, static_cast<int>(state.range(0)), engine::ObstacleAvoidance::High, rng, place);
    world.step();
    for (auto _ : state) {
        nav.onBeforeLateUpdate();
        for (engine::NavAgent* a : agents) {
            if (!a->hasPath()) {
                a->SetDestination({place(rng), 0.0f, place(rng)});
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crowd)->Arg(25)->Arg(100)->Arg(200);

}  // namespace
