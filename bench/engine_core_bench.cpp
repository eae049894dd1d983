// Frame loop, routines, handles and templates.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"

namespace {

class Counter : public engine::Component {
public:
    void Update() override { ++updates; }
    long updates = 0;
};

void BM_FrameLoop10kComponents(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    for (int i = 0; i < 10000; ++i) {
        world.createObject("o").addComponent<Counter>();
    }
    world.step();
    for (auto _ : state) {
        world.step();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["updates/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLoop10kComponents);

/// A frame of N components that have only an Update hook; one physics step falls due most frames.
/// range(0): components.
void BM_FrameLoop(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        world.createObject("o").addComponent<Counter>();
    }
    world.step();
    for (auto _ : state) {
        world.step();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Arg(100000);

engine::Routine spin(long& count)
{
    while (true) {
        ++count;
        co_await engine::WaitNextFrame{};
    }
}

void BM_RoutineResume(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    auto& host = world.createObject("host").addComponent<Counter>();
    long count = 0;
    for (int i = 0; i < 1000; ++i) {
        host.startRoutine(spin(count));
    }
    for (auto _ : state) {
        world.step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

void BM_RefResolution(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    auto& c = world.createObject("o").addComponent<Counter>();
    const engine::Ref<Counter> ref(c);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ref.get());
    }
}
BENCHMARK(BM_RefResolution);

void BM_Instantiate20ObjectTemplate(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    world.resources().addTemplate("Bench/Twenty", [](engine::SceneObject& root) {
        engine::SceneObject* parent = &root;
        for (int i = 0; i < 19; ++i) {
            auto& child = root.world().createObject("child" + std::to_string(i), parent);
            child.addComponent<Counter>();
            if (i % 4 == 3) {
                parent = &root;
            } else {
                parent = &child;
            }
        }
    });
    for (auto _ : state) {
        engine::SceneObject* made = world.instantiate("Bench/Twenty");
        world.destroyImmediate(*made);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Instantiate20ObjectTemplate);

/// Lookups by type on an object that carries eight component classes of one family, the wanted one last,
/// and one that carries none of the wanted class.
class Part : public engine::Component {};
template <int N>
class PartOf : public Part {};
class Absent : public Part {};

void BM_GetComponentAmongEight(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    engine::SceneObject& o = world.createObject("actor");
    o.addComponent<PartOf<0>>();
    o.addComponent<PartOf<1>>();
    o.addComponent<PartOf<2>>();
    o.addComponent<PartOf<3>>();
    o.addComponent<PartOf<4>>();
    o.addComponent<PartOf<5>>();
    o.addComponent<PartOf<6>>();
    o.addComponent<PartOf<7>>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(o.getComponent<PartOf<7>>());
        benchmark::DoNotOptimize(o.getComponent<Absent>());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GetComponentAmongEight);

/// Switches a pooled object off and on: a root and four children, two components each.
void BM_SwitchObjectTree(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    engine::SceneObject& root = world.createObject("effect");
    root.addComponent<Counter>();
    root.addComponent<PartOf<0>>();
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& child = world.createObject("part", &root);
        child.addComponent<Counter>();
        child.addComponent<PartOf<1>>();
    }
    world.step();
    for (auto _ : state) {
        root.setActive(false);
        root.setActive(true);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SwitchObjectTree);

/// A pooled object with one component switched off and on.
void BM_SwitchLoneObject(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    engine::SceneObject& o = world.createObject("pickup");
    o.addComponent<Counter>();
    world.step();
    for (auto _ : state) {
        o.setActive(false);
        o.setActive(true);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SwitchLoneObject);

/// The once-a-second preference save of a road run: seven entries, money texts that change each time,
/// written through the spare without waiting for the disk.
void BM_PreferencesSave(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::Log log;
    log.setEchoToStderr(false);
    engine::Preferences prefs(folder.path() / "prefs.json", log);
    const std::string digest(64, 'a');
    prefs.setString("SendCommonTime", "639341044895900000|" + digest);
    prefs.setInt("AutoSkill", 1);
    prefs.setString("Save_Time", "2026-12-29T01:27:25.673Z");
    prefs.setString("Common_Exp", "34.851000000000006|" + digest);
    prefs.setString("PC_13_Level", "2|" + digest);
    double gold = 1000.0;
    for (auto _ : state) {
        gold += 2.098;
        prefs.setString("Money_Gold", std::to_string(gold) + "|" + digest);
        prefs.setString("Money_Volt", std::to_string(gold / 20) + "|" + digest);
        if (!prefs.save(engine::Files::Durability::ProcessSafe)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferencesSave);

/// World positions of a hero's bones: a root, a body turned and scaled under it, and bones below the body.
/// range(0): depth of the bones under the root.
void BM_WorldPositionOfBones(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    engine::SceneObject& root = world.createObject("hero");
    root.transform().setPosition({3.0f, 0.0f, -2.0f});
    root.transform().setRotation(engine::Quaternion::Euler(0.0f, 35.0f, 0.0f));
    std::vector<engine::Transform*> bones;
    for (int b = 0; b < 16; ++b) {
        engine::SceneObject* parent = &root;
        for (int d = 1; d < state.range(0); ++d) {
            engine::SceneObject& joint = world.createObject("joint", parent);
            joint.transform().setLocalPosition({0.1f * static_cast<float>(b), 0.4f, 0.05f});
            joint.transform().setLocalRotation(engine::Quaternion::Euler(5.0f * static_cast<float>(d), 10.0f, 0.0f));
            joint.transform().setLocalScale({1.1f, 1.1f, 1.1f});
            parent = &joint;
        }
        engine::SceneObject& bone = world.createObject("bone", parent);
        bone.transform().setLocalPosition({0.0f, 0.2f, 0.1f});
        bones.push_back(&bone.transform());
    }
    for (auto _ : state) {
        for (const engine::Transform* bone : bones) {
            benchmark::DoNotOptimize(bone->position());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bones.size()));
}
BENCHMARK(BM_WorldPositionOfBones)->Arg(1)->Arg(3);

/// Pushes the caches' contents out, as the rest of a frame does between two switches of a window.
void evictCaches()
{
    static std::vector<char> junk(32u << 20);
    for (size_t i = 0; i < junk.size(); i += 64) {
        junk[i] = static_cast<char>(junk[i] + 1);
    }
    benchmark::ClobberMemory();
}

/// A window of pages, rows and cells (with a component each), built among as many other objects so that its
/// objects lie apart in memory as they do in play.
engine::SceneObject& buildScatteredWindow(engine::World& world)
{
    engine::SceneObject& window = world.createObject("window");
    for (int page = 0; page < 4; ++page) {
        engine::SceneObject& p = world.createObject("page", &window);
        for (int row = 0; row < 40; ++row) {
            engine::SceneObject& r = world.createObject("row", &p);
            r.addComponent<Part>();
            for (int cell = 0; cell < 8; ++cell) {
                world.createObject("cell", &r).addComponent<Part>();
                world.createObject("elsewhere").addComponent<Part>();
            }
        }
    }
    return window;
}

/// Switches a large window (about 1300 objects) off and on with cold caches.
void BM_SwitchScatteredWindow(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    engine::SceneObject& window = buildScatteredWindow(world);
    world.step();
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        window.setActive(!window.activeSelf());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SwitchScatteredWindow);

/// Lists the active objects of a scene that holds a large window with cold caches.
void BM_AllObjectsScattered(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    buildScatteredWindow(world);
    world.step();
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(world.allObjects(false).size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AllObjectsScattered);

}  // namespace
