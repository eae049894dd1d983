// Loading a chapter map from its files and building its navigation mesh.

#include <benchmark/benchmark.h>

#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"

namespace {

// The largest map: reads and parses the scene and scenery files, builds the scene (monsters from their
// templates), and runs the frame in which its navigation mesh is built. The unload is not timed.
void BM_LoadChapterMapAndBuildNavMesh(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    GameLayers::Register(world);
    engine::SceneFile::RegisterAssets(world);
    const std::string map = "Chapter_1_1_4";
    int polygons = 0;
    for (auto _ : state) {
        engine::SceneFile::RegisterScene(world, map, "scenes/" + map + ".json");
        engine::SceneFile::RegisterTemplate(world, "Map/" + map + "/MapPrefab", "models/Map/" + map + "/MapPrefab.json");
        world.loadScene(map, engine::LoadSceneMode::Additive);
        world.step();
        polygons = world.system<engine::NavigationWorld>().polygonCount();
        state.PauseTiming();
        world.unloadSceneAsync(map);
        world.step();
        state.ResumeTiming();
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_LoadChapterMapAndBuildNavMesh)->Unit(benchmark::kMillisecond);

}  // namespace
