// Action machines: stepping and changing state.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/actions/Actor.h"
#include "combat/actions/KrAction.h"
#include "combat/actions/LocalAction.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"

namespace {

constexpr int Machines = 1000;

/// 1,000 bodies, each with a clip player and a machine of two looping states; one iteration is one
/// physics step of every machine, and every tenth step each machine changes state (a cross-fade).
void BM_ThousandMachinesStepAndChangeEveryTenthStep(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    const auto idle = engine::AnimationClip::Make("Idle", 1.0f, engine::WrapMode::Loop);
    const auto run = engine::AnimationClip::Make("Run", 0.8f, engine::WrapMode::Loop);
    std::vector<std::unique_ptr<KrAction>> machines;
    machines.reserve(Machines);
    for (int i = 0; i < Machines; ++i) {
        engine::SceneObject& body = world.createObject("Body");
        Actor& owner = body.addComponent<Actor>();
        engine::ClipPlayer& player = body.addComponent<engine::ClipPlayer>();
        player.addClip(idle);
        player.addClip(run);
        auto machine = std::make_unique<KrAction>();
        machine->init(&player, &owner);
        machine->CreateState(std::make_unique<LocalAction>(eAction::Idle, "Idle", machine.get()));
        machine->CreateState(std::make_unique<LocalAction>(eAction::Run, "Run", machine.get()));
        machine->ChangeToState(eAction::Idle, 0.2f);
        machines.push_back(std::move(machine));
    }
    long step = 0;
    long changes = 0;
    for (auto _ : state) {
        const bool change = ++step % 10 == 0;
        for (const auto& machine : machines) {
            machine->FixedUpdate();
            if (change) {
                const eAction next = machine->IsState(eAction::Idle) ? eAction::Run : eAction::Idle;
                changes += machine->ChangeToState(next, 0.2f) ? 1 : 0;
            }
        }
    }
    benchmark::DoNotOptimize(changes);
    state.SetItemsProcessed(state.iterations() * Machines);
    state.counters["machine steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Machines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandMachinesStepAndChangeEveryTenthStep);

}  // namespace
