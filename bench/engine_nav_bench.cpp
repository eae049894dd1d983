// Navigation mesh building and the crowd update.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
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

/// A walled arena of 64 x 138 with a road of 435 x 12 leaving it, and a raised pad beside it: the shape of
/// a chapter map (a few big boxes spread over a long, mostly empty rectangle).
engine::NavMeshGeometry arenaAndRoad()
{
    engine::NavMeshGeometry g;
    const auto ground = [&g](float x0, float x1, float z0, float z1, float top) {
        g.addBox({(x0 + x1) / 2, top - 0.5f, (z0 + z1) / 2}, {(x1 - x0) / 2, 0.5f, (z1 - z0) / 2}, Quaternion::identity(),
                 NavGeometryKind::Ground);
    };
    const auto wall = [&g](float x0, float x1, float z0, float z1) {
        g.addBox({(x0 + x1) / 2, 1.5f, (z0 + z1) / 2}, {(x1 - x0) / 2, 1.5f, (z1 - z0) / 2}, Quaternion::identity(),
                 NavGeometryKind::Obstacle);
    };
    ground(-32, 32, -56, 82, 0);
    ground(32, 466, -6, 6, 0);
    ground(-44, -36, -9, -1, 0.39f);
    wall(-33, -32, -57, 83);
    wall(-32, 32, 82, 83);
    wall(-32, 32, -57, -56);
    wall(32, 33, 6, 83);
    wall(32, 33, -57, -6);
    wall(33, 466, 6, 7);
    wall(33, 466, -7, -6);
    wall(466, 467, -7, 7);
    return g;
}

// One build of a mesh from scratch (no cache), with a map's settings (cells of 0.5).
// range(0): 0 the chapter-like map, 1 the 100 x 100 floor with 36 obstacles.
void BM_BuildNavMeshData(benchmark::State& state)
{
    const engine::NavMeshGeometry g = state.range(0) == 0 ? arenaAndRoad() : map100();
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    std::vector<unsigned char> data;
    std::string why;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::BuildNavMeshData(g, settings, data, why));
    }
    state.counters["bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_BuildNavMeshData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// One crowd frame of a road stage: waves of monsters standing in line without a destination, a few far
// ahead of the heroes and one beside them, while 3 heroes walk back and forth.
void BM_CrowdStandingWaves(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    auto& nav = world.system<engine::NavigationWorld>();
    nav.buildNavMesh(arenaAndRoad());
    for (int wave = 0; wave < 5; ++wave) {
        for (int i = 0; i < 6; ++i) {
            engine::SceneObject& o = world.createObject("Monster");
            o.transform().setPosition({60.0f + 20.0f * static_cast<float>(wave), 0.0f, -4.0f + 1.6f * static_cast<float>(i)});
            auto& a = o.addComponent<engine::NavAgent>();
            a.setRadius(0.5f);
            a.setHeight(1.0f);
        }
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-5.0f, 5.0f);
    const std::vector<engine::NavAgent*> heroes = placeAgents(world, 3, engine::ObstacleAvoidance::High, rng, place);
    world.step();
    std::uniform_real_distribution<float> ahead(40.0f, 70.0f);
    for (auto _ : state) {
        nav.onBeforeLateUpdate();
        for (engine::NavAgent* a : heroes) {
            if (!a->hasPath()) {
                a->SetDestination({ahead(rng), 0.0f, place(rng) * 0.8f});
            }
        }
    }
}
BENCHMARK(BM_CrowdStandingWaves);

// One crowd frame of a quiet stage as the road mostly has it: 3 heroes and 2 monsters standing apart.
// range(0): the crowd's size (its slots are walked every update); range(1): 1 when one hero walks back
// and forth, 0 when everyone stands still (most frames of the road).
void BM_CrowdFewAgents(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    auto& nav = world.system<engine::NavigationWorld>();
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    settings.maxAgents = static_cast<int>(state.range(0));
    nav.buildNavMesh(arenaAndRoad(), settings);
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& o = world.createObject("Monster");
        o.transform().setPosition({60.0f, 0.0f, -2.0f + 4.0f * static_cast<float>(i)});
        o.addComponent<engine::NavAgent>();
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-5.0f, 5.0f);
    const std::vector<engine::NavAgent*> heroes = placeAgents(world, 3, engine::ObstacleAvoidance::High, rng, place);
    const bool walks = state.range(1) != 0;
    // The standing ones are sent where they stand, arrive and stay.
    for (size_t i = walks ? 1 : 0; i < heroes.size(); ++i) {
        heroes[i]->SetDestination(heroes[i]->transform().position());
    }
    for (int i = 0; i < 60; ++i) {
        world.step();
    }
    for (auto _ : state) {
        nav.onBeforeLateUpdate();
        if (walks && !heroes[0]->hasPath()) {
            heroes[0]->SetDestination({place(rng) * 4.0f, 0.0f, place(rng)});
        }
    }
}
BENCHMARK(BM_CrowdFewAgents)->Args({128, 0})->Args({32, 0})->Args({128, 1})->Args({32, 1});

}  // namespace
