// The event-key screen's all-keys draw of 100 keys with its whole reveal (burst, then one line every
// 0.15 s, frames of 1/60 s), and opening the missions window on its daily tab (rows set, sorted, laid).

#include <benchmark/benchmark.h>

#include <memory>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/TableBase.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "framework/InGameUIMgrBase.h"
#include "services/Backend.h"
#include "social/EventFireUI.h"
#include "social/MissionUI.h"

namespace {

class BenchHud : public InGameUIMgrBase {};

/// A world with the shipped tables, logged in to the embedded back-end with a new account.
struct Fixture {
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::testWorldOptions(folder.path())};

    Fixture()
    {
        TableBase::Instance();
        world.createObject("HUD").addComponent<BenchHud>();
        ServerInfo::Backend().logIn("install-secret-bench-screens", true, nullptr);
        Pump(3);
        ServerInfo* server = ServerInfo::Instance();
        server->Get_UserInfo();
        for (int i = 0; i < 400 && !server->GetUserInfoComplete; ++i) {
            Pump(1);
        }
    }
    void Pump(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            ServerInfo::Backend().waitForTransport();
            world.step();
        }
    }
};

void BM_EventAllKeysDrawOfAHundredWithItsReveal(benchmark::State& state)
{
    Fixture f;
    SC_Common& common = *ServerInfo::Instance()->m_UserInfo->Common;
    EventFireUI* screen = EventFireUI::Instance();
    screen->Set();
    f.Pump(1);
    for (auto _ : state) {
        common.EventKey = 100.0;
        screen->OnClick_10();
        // Burst (4 frames of 0.1 s), then 100 lines 0.15 s apart.
        f.Pump(60 + 100 * 10);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventAllKeysDrawOfAHundredWithItsReveal)->Unit(benchmark::kMillisecond);

void BM_OpenTheMissionsWindow(benchmark::State& state)
{
    Fixture f;
    MissionUI* window = MissionUI::Instance();
    window->Set();
    f.Pump(1);
    window->OnClick_Close();
    f.Pump(5);
    for (auto _ : state) {
        window->Set();
        f.world.step();
        window->OnClick_Close();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenTheMissionsWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
