// Action machines: stepping and changing state; the effects of a pool of projectiles.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "combat/actions/Actor.h"
#include "combat/actions/KrAction.h"
#include "combat/actions/LocalAction.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PhysicsParticleCollisionWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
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

/// The physics world's particle casts, one move at a time (as a world without batches casts them).
class CastOneByOne : public engine::ParticleCollisionWorld {
public:
    explicit CastOneByOne(engine::World& world) : physics_(world) {}
    std::optional<engine::ParticleHit> cast(engine::Vector3 from, engine::Vector3 to, float radius,
                                            int layerMask) override
    {
        return physics_.cast(from, to, radius, layerMask);
    }

private:
    engine::PhysicsParticleCollisionWorld physics_;
};

/// 20 colliding spark systems of some 20 particles each, rising over a long ground among 40 bodies
/// standing on it; most particles are near nothing. One iteration is one engine frame.
/// range(0): 1 casts the moves as batches, 0 one by one.
void BM_FrameOfCollidingSparksOverTheGround(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    engine::SceneObject& ground = world.createObject("Ground");
    ground.transform().setPosition({200.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>(engine::Vector3{440.0f, 1.0f, 12.0f});
    for (int i = 0; i < 40; ++i) {
        engine::SceneObject& body = world.createObject("Body");
        body.transform().setPosition({static_cast<float>(i) * 6.0f, 1.0f, static_cast<float>(i % 5) - 2.0f});
        body.addComponent<engine::BoxCollider>(engine::Vector3{0.8f, 1.8f, 0.8f});
    }
    if (state.range(0) == 0) {
        world.system<engine::FxSystem>().setCollisionWorld(std::make_shared<CastOneByOne>(world));
    }
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& sparks = world.createObject("Sparks");
        sparks.transform().setPosition({static_cast<float>(i) * 3.0f, 0.6f, 1.0f});
        sparks.transform().setRotation(engine::Quaternion::Euler(-60.0f, static_cast<float>(i) * 40.0f, 0.0f));
        engine::ParticleSystem& system = sparks.addComponent<engine::ParticleSystem>();
        system.main().emissionRate = 40.0f;
        system.main().startLifetime = 0.5f;
        system.main().startSpeed = 2.0f;
        system.shape().angle = 30.0f;
        system.collision().enabled = true;
    }
    world.stepFrames(60);
    for (auto _ : state) {
        world.step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOfCollidingSparksOverTheGround)->Arg(0)->Arg(1);

}  // namespace
