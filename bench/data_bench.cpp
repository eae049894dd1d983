// Loading the shipped design tables: the table holder made from its template, every table text read
// from the assets folder and parsed.

#include <benchmark/benchmark.h>

#include <memory>

#include "data/TableBase.h"
#include "data/TableRegistry.h"
#include "data/Table_MonsterLeveling.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"

namespace {

void BM_LoadAllTables(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(engine::testing::testWorldOptions(folder.path()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(TableBase::Instance());
        state.PauseTiming();
        if (!world->log().lines().empty()) {
            state.SkipWithError("a table logged a line while loading");
        }
        world.reset();
        state.ResumeTiming();
    }
    state.counters["tables"] = static_cast<double>(TableRegistry::Entries().size());
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The largest table, read at the first monster of the road rather than with the others.
void BM_LoadMonsterLevelingRows(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>(engine::testing::testWorldOptions(folder.path()));
        TableBase::Instance();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Table_MonsterLeveling::Instance()->Get_list_LevelingData().size());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMonsterLevelingRows)->Unit(benchmark::kMillisecond);

}  // namespace
