// The duel lobby drawing the weekly board: 100 entries around the player and the first 100 places,
// answered by the embedded back-end (seeded with 120 players), through to the drawn rows.

#include <benchmark/benchmark.h>

#include "account/ServerInfo.h"
#include "data/TableBase.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "services/Backend.h"
#include "social/AdventureMenu.h"
#include "social/AdventureTimePvP.h"

namespace {

// Waits for the transport first, so that the frame which follows can hand the finished answers to
// their callbacks.
void Deliver(engine::World& world)
{
    ServerInfo::Backend().waitForTransport();
    world.step();
}

void BM_DuelLobbyDrawsAroundMeAndTopHundred(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    TableBase::Instance();
    services::Backend& backend = ServerInfo::Backend();
    // Dropping the credentials before each log-in makes every pass a separate player. Player 7
    // becomes "P7|1|501|8" with a score of 947; the last field wraps after 50, so player 50 has 1
    // again.
    for (int i = 0; i < 120; ++i) {
        backend.forgetAllCredentials();
        backend.logIn("bench-duel-player-" + std::to_string(i), true, nullptr);
        backend.updateDisplayName("P" + std::to_string(i) + "|1|501|" + std::to_string(1 + i % 50), nullptr);
        backend.updateStatistic("WeeklyPvP", 940 + i, nullptr);
        Deliver(world);
    }
    backend.forgetAllCredentials();
    // Returns as a player from the middle of the field: with 1000 points, 60 players score lower
    // and 59 higher, so there are entries on both sides.
    backend.logIn("bench-duel-player-60", true, nullptr);
    Deliver(world);
    ServerInfo* server = ServerInfo::Instance();
    // Read only after Deliver, once the log-in has been answered.
    server->m_LoginInfo = {{"PlayerId", backend.playerId()}};
    server->m_UserInfo = std::make_shared<SC_UserInfo>();
    server->m_UserInfo->Common = std::make_shared<SC_Common>();
    AdventureMenu* menu = AdventureMenu::Instance();
    menu->Set();
    AdventureTimePvP* lobby = AdventureTimePvP::Instance();
    for (auto _ : state) {
        menu->OnClick_PVP();
        // The size test comes first because it guards the index 99. The loop ends when the
        // hundredth row is active and has no frame limit of its own.
        while (lobby->list_rows.size() < 100 || !lobby->list_rows[99]->gameObject().activeSelf()) {
            Deliver(world);
        }
        benchmark::DoNotOptimize(lobby->list_arounduser.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DuelLobbyDrawsAroundMeAndTopHundred)->Unit(benchmark::kMillisecond);

}  // namespace
