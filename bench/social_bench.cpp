// The chat panel: opening it with 50 cards (each card placed again and the view moved to its end,
// then one layout pass).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "data/TableBase.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "framework/InGameUIMgrBase.h"
#include "social/ChatManager.h"

namespace {

class BenchHud : public InGameUIMgrBase {};

void BM_ChatPanelOpenWithFiftyCards(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    TableBase::Instance();
    world.createObject("HUD").addComponent<BenchHud>();
    ChatManager* chat = ChatManager::Instance();
    world.step();
    for (int i = 0; i < 50; ++i) {
        chat->list_get_message.push_back(
            {"say", nlohmann::ordered_json{{"P1", {{"Chat|[09:05]Player|3|502|12|4|P1", "line " + std::to_string(i)}}}}});
        world.step();
    }
    for (int i = 0; i < 30; ++i) {
        world.step();
    }
    for (auto _ : state) {
        chat->Set();
        world.step();
        chat->OnClick_Close();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatPanelOpenWithFiftyCards)->Unit(benchmark::kMicrosecond);

}  // namespace
