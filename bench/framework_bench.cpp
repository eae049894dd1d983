// Scheduler and utility costs: one frame with many pending delayed calls, the per-frame list, texts.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"

namespace {

// Target of the scheduled calls. `Tick` does almost nothing, so the measured time is mostly the
// scheduler's own. Actions hold a pointer to the component, so it has to outlive them.
class Counter : public engine::Component {
public:
    void Tick() { ++ticks; }
    long long ticks = 0;
};

// Member order matters: the folder gives the world its path, and the scheduler is fetched once the
// world exists. Destruction runs in reverse, so the world goes before its folder. `scheduler` is a
// reference and owns nothing.
struct BenchWorld {
    engine::testing::TempFolder folder;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(engine::testing::testWorldOptions(folder.path()));
    VoCoroutineSGT& scheduler = *Single::Coroutine();
};

// One frame of an otherwise empty world, for comparison.
void BM_EmptyFrame(benchmark::State& state)
{
    BenchWorld bench;
    bench.world->stepFrames(2);
    for (auto _ : state) {
        bench.world->step();
    }
}
BENCHMARK(BM_EmptyFrame);

// One frame (one timer pass) with N pending delayed calls that are not due.
void BM_FrameWithPendingWaitTime(benchmark::State& state)
{
    BenchWorld bench;
    auto& counter = bench.world->createObject("Counter").addComponent<Counter>();
    for (int i = 0; i < state.range(0); ++i) {
        bench.scheduler.WaitTime(engine::Action<>(&counter, &Counter::Tick), 1.0e6f, false);
    }
    bench.world->stepFrames(2);
    // The list must hold exactly N records after the two frames. A missing record, or one that had
    // already run, would make the per-record rate below wrong, because that rate assumes N.
    if (bench.scheduler.m_lWaitInvoke.size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("records not registered");
        return;
    }
    for (auto _ : state) {
        bench.world->step();
    }
    // Counts records, not frames: 10000 per iteration, so the rate reads as pending calls passed
    // per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithPendingWaitTime)->Arg(10000);

// Registering and running N delayed calls of delay 0: WaitTime, then the two frames to registration and run.
void BM_WaitTimeRegisterAndRun(benchmark::State& state)
{
    BenchWorld bench;
    auto& counter = bench.world->createObject("Counter").addComponent<Counter>();
    bench.world->stepFrames(2);
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            bench.scheduler.WaitTime(engine::Action<>(&counter, &Counter::Tick), 0.0f, false);
        }
        // Both frames belong to the timed work. They drain this pass's calls, so the next pass
        // starts without a backlog.
        bench.world->stepFrames(2);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WaitTimeRegisterAndRun)->Arg(1000);

// One frame running N actions of the per-frame list.
void BM_FrameWithUpdateActions(benchmark::State& state)
{
    BenchWorld bench;
    auto& counter = bench.world->createObject("Counter").addComponent<Counter>();
    for (int i = 0; i < state.range(0); ++i) {
        // Added once, before timing; the same N actions then run again in each timed frame.
        bench.scheduler.Add_UpdateAction(engine::Action<>(&counter, &Counter::Tick));
    }
    bench.world->stepFrames(2);
    for (auto _ : state) {
        bench.world->step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdateActions)->Arg(1000);

void BM_FormatFixedTwo(benchmark::State& state)
{
    double value = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VoUtil::Format("{0:F2}", value));
        // A new value each pass keeps the formatting from being worked out once and reused.
        value += 1.0;
    }
}
BENCHMARK(BM_FormatFixedTwo);

void BM_GetStringNum(benchmark::State& state)
{
    double value = 123456789.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(VoUtil::GetStringNum(value, true));
        // Steps of 7 keep the number at nine digits for about 125 million passes, so the text
        // length stays steady.
        value += 7.0;
    }
}
BENCHMARK(BM_GetStringNum);

}  // namespace

// ---------------------------------------------------------------- physics service, pools, cipher

#include <string>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/physics/BoxCollider.h"
#include "framework/AesOperation.h"
#include "framework/GameLayers.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/VoPhysicsSGT.h"

namespace {

// A body sweep among 400 wall boxes on a 20 x 20 grid (the walls of a large map).
void BM_PhysicsBodySweep(benchmark::State& state)
{
    BenchWorld bench;
    VoPhysicsSGT& physics = *Single::Physics();
    for (int i = 0; i < 400; ++i) {
        engine::SceneObject& o = bench.world->createObject("Wall");
        // Columns run along x and rows along z, both from 0 to 95 in steps of 5; wall 43 stands at
        // x 15, z 10.
        o.transform().setPosition({static_cast<float>(i % 20) * 5.0f, 0.0f, static_cast<float>(i / 20) * 5.0f});
        // A row has 20 walls, an even number, so the layer alternates by column: x 0, 10, 20 get
        // `Collider` and x 5, 15, 25 get `InCollider`.
        o.setLayer(i % 2 == 0 ? GameLayers::Collider : GameLayers::InCollider);
        o.addComponent<engine::BoxCollider>(engine::Vector3(1.0f, 2.0f, 1.0f));
    }
    bench.world->stepFrames(1);
    engine::PhysicsHit hit;
    float x = 2.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(physics.CheckPlayerCollision({x, 0, 2.5f}, {x, 0, 4.0f}, 0.3f, hit, false));
        // Visits 19 lanes midway between columns, 2.5 to 92.5, then starts over. The sweep
        // therefore meets different neighbours instead of repeating one query.
        x = x > 90.0f ? 2.5f : x + 5.0f;
    }
}
BENCHMARK(BM_PhysicsBodySweep);

void BM_GuidedMissileStep(benchmark::State& state)
{
    BenchWorld bench;
    VoPhysicsSGT& physics = *Single::Physics();
    engine::Vector3 pos(0, 1, 0);
    engine::Vector3 dir(0, 0, -1);
    for (auto _ : state) {
        physics.GuidedMissile(pos, dir, {50, 1, 50}, 0.0f, 10.0f, engine::Vector3::zero(), false, true);
        // Sends the missile back to its start on exact arrival, so later passes still have a
        // distance to fly. `dir` isn't reset and keeps its last heading.
        if (pos == engine::Vector3(50, 1, 50)) {
            pos = {0, 1, 0};
        }
    }
}
BENCHMARK(BM_GuidedMissileStep);

// The dodge test over N recorded monster shots, none of them close: the whole list is walked.
void BM_NowMoveCheck(benchmark::State& state)
{
    BenchWorld bench;
    ObjectPoolMgr& pool = *MonoSingleton<ObjectPoolMgr>::Instance();
    MonsterInfo& waves = bench.world->createObject("MonsterInfo").addComponent<MonsterInfo>();
    waves.pPCActor = &bench.world->createObject("Hero").addComponent<PCActor>();
    // One action is shared by all the shots; this local keeps it alive through the timed loop.
    auto machine = std::make_shared<KrAction>();
    machine->m_MobActor = &bench.world->createObject("Mob").addComponent<PCActor>();
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject& o = bench.world->createObject("Shot");
        // Shots stand at x 20 to 29 and z 0 to 199. They head along +z, so their x distance
        // doesn't shrink.
        o.transform().setPosition({20.0f + static_cast<float>(i % 10), 0.0f, static_cast<float>(i)});
        WeaponActor& w = o.addComponent<WeaponActor>();
        w.m_pCrateOwerAction = machine;
        w.m_fSpeed = 10.0f;
        w.m_vDirection = {0, 0, 1};
        // Recorded directly in the stage list, without going through a hand-out.
        pool.m_dicNowStage.emplace_back(&o);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pool.NowMoveCheck());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NowMoveCheck)->Arg(200);

// A hand-out whose only free instance is the last of N in its kind's list.
void BM_PoolHandOutWalk(benchmark::State& state)
{
    BenchWorld bench;
    // Registered before the first hand-out, which needs the template to build an arrow.
    bench.world->resources().addTemplate("Weapon/Arrow", [](engine::SceneObject& root) { root.addComponent<WeaponActor>(); });
    ObjectPoolMgr& pool = *MonoSingleton<ObjectPoolMgr>::Instance();
    engine::SceneObject* last = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        // Instances stay active after being handed out, so each call finds none free and has to
        // make another. N must be at least 1, or `last` stays null.
        last = pool.CrateLineObject(eWeapon::Arrow, false);
    }
    last->setActive(false);
    for (auto _ : state) {
        engine::SceneObject* got = pool.CrateLineObject(eWeapon::Arrow, false);
        // Freed again at once, so the next pass has to walk to the same last instance.
        got->setActive(false);
        // Keeps the stage list from growing without bound over a long run; the rare clear falls
        // inside the timing.
        if (pool.m_dicNowStage.size() > 100000) {
            pool.m_dicNowStage.clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoolHandOutWalk)->Arg(100);

// Enciphering and deciphering a block list of about 1 KB.
void BM_AesRoundTrip(benchmark::State& state)
{
    BenchWorld bench;
    std::string text = "{\"list\":[";
    // Each entry is 21 bytes in UTF-8: six Hangul of three bytes, two quotes and a comma. From the
    // 9-byte opening, 48 entries reach 1017, and the 7-byte ending makes 1024.
    while (text.size() < 1000) {
        text += "\"차단된사용자\",";
    }
    text += "\"끝\"]}";
    for (auto _ : state) {
        benchmark::DoNotOptimize(AesOperation::DecryptString(AesOperation::EncryptString(text)));
    }
    // Counts the plain text once per pass, although each pass both enciphers and deciphers it.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_AesRoundTrip);

}  // namespace
