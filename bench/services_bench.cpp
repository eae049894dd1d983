// The back-end client in lock-step (seeded headless runs): a frame that makes one call to the embedded
// back-end, the next frame waiting for its answer as it reads its input.

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "services/Backend.h"
#include "services/Services.h"

namespace {

void BM_LockstepFrameWithABackendCall(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::testWorldOptions(folder.path())};
    services::Backend& backend = services::Services::of(world).backend();
    backend.setLockstep(true);
    bool loggedIn = false;
    backend.logIn("install-secret-lockstep-bench-1", true,
                  [&loggedIn](const services::BackendReply& reply) { loggedIn = reply.succeeded(); });
    for (int i = 0; i < 100 && !loggedIn; ++i) {
        world.step();
    }
    if (!loggedIn) {
        state.SkipWithError("the embedded back-end refused the log-in");
        return;
    }
    int answers = 0;
    for (auto _ : state) {
        backend.getServerTime([&answers](const services::BackendReply& reply) { answers += reply.succeeded() ? 1 : 0; });
        world.step();
    }
    world.step();
    if (answers != state.iterations()) {
        state.SkipWithError("a call went unanswered");
    }
}
BENCHMARK(BM_LockstepFrameWithABackendCall)->Unit(benchmark::kMicrosecond);

}  // namespace
