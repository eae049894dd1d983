// Loading a chapter map from its files and building its navigation mesh; fast-forwarding a stage.

#include <benchmark/benchmark.h>

#include <vector>

#include "combat/monsters/MonsterInfo.h"
#include "data/TableBase.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"
#include "play/InGameMenu.h"
#include "play/MainToIngame.h"
#include "tests/play/PlayAccount.h"

namespace {

/// The in-game scene on the first map of a new account owning hero 13 and `alsoOwned`, 2 s in: the map
/// loaded, the party placed 1 s later, the stage's wave on the field.
void EnterFirstMap(engine::World& world, const std::vector<int>& alsoOwned)
{
    GameLayers::Register(world);
    engine::SceneFile::RegisterAssets(world);
    TableBase::Instance();
    MainToIngame::RegisterScene(world);
    playtest::MakeAccount(1, 1, 1, alsoOwned);
    world.loadScene(MainToIngame::SceneName, engine::LoadSceneMode::Additive);
    world.stepFrames(120);
}

// The largest map: reads and parses the scene and scenery files, builds the scene (monsters from their
// templates), and runs the frame in which its navigation mesh is read (baked with the content, then from
// the process's cache). The unload is not timed.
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

namespace {

// A main-road stage of the first chapter map, fast-forwarded headless on the hand-driven clock: the
// in-game scene with a party of three on the stage's start point and the stage's wave on the field. One
// iteration is one second of game time (50 physics steps) in `frames` frames: 60 as a phone draws them,
// 10 when fast-forwarding (frames of 0.1 s, five physics steps each). The rate is game seconds per wall
// second.
void BM_FastForwardAMainRoadStage(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    EnterFirstMap(world, {1, 5});
    const MainToIngame* driver = MainToIngame::Instance();
    const MonsterInfo* waves = MonsterInfo::Instance();
    if (driver == nullptr || driver->list_UsePc.size() != 3 || waves == nullptr || waves->CurrentGroup() == nullptr) {
        state.SkipWithError("the stage did not start with a party of three and a wave");
        return;
    }
    const int frames = static_cast<int>(state.range(0));
    world.clock().setFrameLength(1.0 / frames);
    double gameSeconds = 0.0;
    for (auto _ : state) {
        const double before = world.clock().time();
        world.stepFrames(frames);
        gameSeconds += world.clock().time() - before;
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["monsters"] = static_cast<double>(waves->CurrentGroup() != nullptr ? waves->CurrentGroup()->size() : 0);
}
BENCHMARK(BM_FastForwardAMainRoadStage)->ArgName("frames")->Arg(60)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The in-game menu opened on the hero page and closed again, on the in-game scene of the first map with
// a party of one: each iteration opens, runs two frames, closes and runs two frames.
void BM_InGameMenuOpenOnHeroAndClose(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    EnterFirstMap(world, {});
    InGameMenu* menu = InGameMenu::Instance();
    if (menu == nullptr) {
        state.SkipWithError("no in-game menu");
        return;
    }
    menu->Set(InGameMenuList::Hero);  // the first opening makes the pages' cards
    world.stepFrames(2);
    menu->OnClick_What();
    world.stepFrames(2);
    for (auto _ : state) {
        menu->Set(InGameMenuList::Hero);
        world.stepFrames(2);
        menu->OnClick_What();
        world.stepFrames(2);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InGameMenuOpenOnHeroAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
