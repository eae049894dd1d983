// One combat frame of a full wave: 45 monsters with navigation agents, behaviours and wall-tested
// steps, and three heroes asking the wave for their targets.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/Table_MonsterInfo.h"
#include "data/Table_MonsterLeveling.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"

namespace {

constexpr int WaveSize = 45;
constexpr int Heroes = 3;

std::string ReadTable(engine::World& world, const std::string& name)
{
    std::ifstream in(world.resources().assetsFolder() / "tables" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class T>
void LoadTable(engine::World& world, const std::string& name)
{
    world.createObject(name).addComponent<T>(TextAsset{name, ReadTable(world, name)});
}

/// The first chapter map with its navigation mesh; its first wave grown to 45 monsters by summons, all
/// started. One iteration: the three heroes' target queries, one wall-tested step of every monster and
/// one engine frame (agents, physics, machines, the monsters' physics steps and fall guard).
void BM_CombatFrameOfAFullWave(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    GameLayers::Register(world);
    engine::SceneFile::RegisterAssets(world);
    LoadTable<Table_MonsterInfo>(world, "Table_MonsterInfo");
    LoadTable<Table_MonsterLeveling>(world, "Table_MonsterLeveling");
    world.loadScene("Chapter_1_1_1", engine::LoadSceneMode::Additive);
    world.stepFrames(3);
    MonsterInfo* waves = MonsterInfo::Instance();
    if (waves == nullptr || waves->CurrentGroup() == nullptr || waves->CurrentGroup()->empty()) {
        state.SkipWithError("the map has no first wave");
        return;
    }
    const MonsterActor& model = *waves->CurrentGroup()->begin()->second;
    const engine::Vector3 home = model.transform().position();
    for (int i = static_cast<int>(waves->CurrentGroup()->size()); i < WaveSize; ++i) {
        engine::SceneObject* copy = world.clone(model.gameObject());
        MonsterActor* monster = copy != nullptr ? copy->getComponent<MonsterActor>() : nullptr;
        if (monster == nullptr) {
            state.SkipWithError("no monster template");
            return;
        }
        monster->MonsterTableID = model.MonsterTableID;
        copy->transform().setPosition(home + engine::Vector3{static_cast<float>(i % 9) * 0.8f, 0.0f, static_cast<float>(i / 9) * 0.8f});
        waves->AddMonster(*monster);
    }
    world.stepFrames(90);  // agents and behaviours arrive
    std::vector<engine::Vector3> heroes;
    for (int h = 0; h < Heroes; ++h) {
        heroes.push_back(home + engine::Vector3{static_cast<float>(h) * 2.0f - 2.0f, 0.0f, -6.0f});
    }
    for (auto& [seq, monster] : *waves->CurrentGroup()) {
        if (engine::NavAgent* agent = monster->m_pNavi.get()) {
            agent->SetDestination(heroes[static_cast<size_t>(seq) % heroes.size()]);
        }
    }
    const MonsterInfoBase::ActorDictionary none;
    long targets = 0;
    for (auto _ : state) {
        for (const engine::Vector3& hero : heroes) {
            targets += waves->GetSelectMobAttckPositon(hero, none, -1.0f, true) != nullptr ? 1 : 0;
        }
        for (auto& [seq, monster] : *waves->CurrentGroup()) {
            const engine::Vector3 toward = heroes[static_cast<size_t>(seq) % heroes.size()] - monster->transform().position();
            monster->SetPosition(toward.normalized() * 0.02f, true, true, 0.0f);
        }
        world.step();
    }
    benchmark::DoNotOptimize(targets);
    state.counters["monsters"] = static_cast<double>(waves->CurrentGroup()->size());
}
BENCHMARK(BM_CombatFrameOfAFullWave)->Unit(benchmark::kMillisecond);

}  // namespace
