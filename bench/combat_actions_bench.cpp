// Action machines: stepping and changing state; the effects of a pool of projectiles.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/actions/Actor.h"
#include "combat/actions/KrAction.h"
#include "combat/actions/LocalAction.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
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

/// A projectile pool of 1,000 shots, each with a trail and a spark system; 20 are in flight, the rest
/// are switched off in the pool. One iteration is one engine frame, in which the flying shots move.
void BM_FrameOfAProjectilePoolWithTrailsAndSparks(benchmark::State& state)
{
    constexpr int Pooled = 1000;
    constexpr int Flying = 20;
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    std::vector<engine::SceneObject*> shots;
    for (int i = 0; i < Pooled; ++i) {
        engine::SceneObject& shot = world.createObject("Arrow");
        shot.addComponent<engine::TrailRenderer>().setTime(0.3f);
        engine::ParticleSystem& sparks = shot.addComponent<engine::ParticleSystem>();
        sparks.main().emissionRate = 20.0f;
        sparks.main().startLifetime = 0.5f;
        shot.setActive(i < Flying);
        shots.push_back(&shot);
    }
    world.stepFrames(2);
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.2f;
        for (int i = 0; i < Flying; ++i) {
            shots[static_cast<std::size_t>(i)]->transform().setPosition({static_cast<float>(i), 1.0f, z});
        }
        world.step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOfAProjectilePoolWithTrailsAndSparks);

}  // namespace
