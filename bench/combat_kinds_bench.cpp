// One combat frame of a wave of 45 monsters of mixed kinds (bosses among them), each running its own
// state graph, against three heroes standing before the wave.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/Table_MonsterInfo.h"
#include "data/Table_MonsterLeveling.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "framework/GameLayers.h"

namespace {

// Times engine frames of a crowded fight on the first chapter map. The monster tables and a driver
// are created first, then the map is loaded and its first wave is extended with WaveSize monsters
// made from the templates in Kinds. Three heroes are placed before them, and the first is given to
// both the driver and the wave. After some untimed frames for settling, each iteration is one
// world step. Missing content ends the benchmark with an error.
constexpr int WaveSize = 45;

/// The kinds of the wave, taken in turn.
const char* const Kinds[] = {"SkeletonWarrior", "SkeletonArcher", "Skeleton", "SkeletonGrunt", "SkeletonGrunt2",
                             "SkeletonMageBook", "SkeletonProArcher2", "SkeletonSwordsMan", "ZombieCommoner", "ZombieFatty",
                             "ZombieSnapper", "ZombieSnapperDivision", "ZombieMurderer", "ZombieMurdererBoss", "ZombieKing",
                             "Tree", "Scarecrow", "Cobra", "OneEyedBat", "Archer", "Lich", "Mage_Healer", "HoresMan",
                             "FootMan", "TurtleShell", "Spider", "JumpSpider",
                             "OwlBoss", "BoneDragonBoss", "BoneDragon", "Chapter3DragonBoss", "Chapter3DragonBoss2",
                             "SiegeEngineOneShot", "SiegeEngineMultiShot", "StopSiegeEngineMultiShot", "SiegeEngineBoss",
                             "Chapter3SiegeBoss"};

// Reads a table's JSON whole from the assets folder. A file that cannot be opened gives an empty
// string and no error here.
std::string ReadTable(engine::World& world, const std::string& name)
{
    std::ifstream in(world.resources().assetsFolder() / "tables" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts the table component on an object of its own, named after the table, and passes it the
// file's text on construction.
template <class T>
void LoadTable(engine::World& world, const std::string& name)
{
    world.createObject(name).addComponent<T>(TextAsset{name, ReadTable(world, name)});
}

/// A driver whose main hero is the first of the three.
class BenchDriver : public MainToIngameCombatBase {
public:
    PCActor* hero = nullptr;
    // The enemy side has no main hero. The hero stays null until the set-up assigns it.
    PCActor* GetMainPcActor(bool bEnemy) override { return bEnemy ? nullptr : hero; }
};

void BM_CombatFrameOfAMixedKindWave(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    GameLayers::Register(world);
    engine::SceneFile::RegisterAssets(world);
    LoadTable<Table_MonsterInfo>(world, "Table_MonsterInfo");
    LoadTable<Table_MonsterLeveling>(world, "Table_MonsterLeveling");
    BenchDriver& driver = world.createObject("MainToIngame").addComponent<BenchDriver>();
    // Additive loading keeps the tables and the driver created above.
    world.loadScene("Chapter_1_1_1", engine::LoadSceneMode::Additive);
    world.stepFrames(3);
    MonsterInfo* waves = MonsterInfo::Instance();
    if (waves == nullptr || waves->CurrentGroup() == nullptr || waves->CurrentGroup()->empty()) {
        state.SkipWithError("the map has no first wave");
        return;
    }
    // Copied before the wave grows, so all placements below share one origin.
    const engine::Vector3 home = waves->CurrentGroup()->begin()->second->transform().position();
    for (int i = 0; i < WaveSize; ++i) {
        // With 37 kinds and 45 monsters the list wraps: i = 37 is SkeletonWarrior again, and the
        // first eight kinds appear twice.
        const std::string kind = Kinds[static_cast<size_t>(i) % std::size(Kinds)];
        engine::SceneObject* object = world.instantiate("Monster/" + kind + "/" + kind);
        MonsterActor* monster = object != nullptr ? object->getComponent<MonsterActor>() : nullptr;
        if (monster == nullptr) {
            state.SkipWithError(("no monster template for " + kind).c_str());
            return;
        }
        // A grid of 9 columns and 5 rows, 0.8 apart: i = 13 lands in column 4, row 1, at an offset
        // of (3.2, 0, 0.8).
        object->transform().setPosition(home + engine::Vector3{static_cast<float>(i % 9) * 0.8f, 0.0f, static_cast<float>(i / 9) * 0.8f});
        waves->AddMonster(*monster);
    }
    std::vector<PCActor*> heroes;
    for (int h = 0; h < 3; ++h) {
        engine::SceneObject& hero = world.createObject("Hero" + std::to_string(h));
        // The heroes stand at x offsets -2, 0 and 2, 6 units from the origin of the grid.
        hero.transform().setPosition(home + engine::Vector3{static_cast<float>(h) * 2.0f - 2.0f, 0.0f, -6.0f});
        heroes.push_back(&hero.addComponent<PCActor>());
    }
    driver.hero = heroes.front();
    waves->pPCActor = engine::Ref<PCActor>(heroes.front());
    world.stepFrames(90);  // agents and behaviours arrive, the kinds wake
    int withMachine = 0;
    for (auto& [seq, monster] : *waves->CurrentGroup()) {
        // Counted before timing, so the counter shows how many monsters had an action machine when
        // the loop began.
        withMachine += monster->m_cAction ? 1 : 0;
    }
    for (auto _ : state) {
        world.step();
    }
    // Read from the group after the loop, so it includes the monsters the map brought itself.
    state.counters["monsters"] = static_cast<double>(waves->CurrentGroup()->size());
    state.counters["with_machine"] = withMachine;
}
BENCHMARK(BM_CombatFrameOfAMixedKindWave)->Unit(benchmark::kMillisecond);

}  // namespace
