// The shop: a 30-weapon diamond draw from the tap to the result screen's first frame, its three
// saves answered by the embedded back-end; the season pass screen's opening (30 steps: 90 reward
// cards and 60 pillars) and the package screen's tab switch.

#include <benchmark/benchmark.h>

#include <memory>

#include "account/SC_Drawlots.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/PcWeaponData.h"
#include "data/TableBase.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Relic.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/UiRoot.h"
#include "framework/EnumNames.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"
#include "services/Services.h"
#include "account/SC_SeasonPass.h"
#include "account/SC_Shop.h"
#include "shop/HeroDrawlots.h"
#include "shop/Menu_Shop.h"
#include "shop/PackageUI.h"
#include "shop/SeaonPassUI.h"
#include "shop/ShopDrawlotsBuyButtonCard.h"
#include "shop/ShopDrawlotsCard.h"

namespace {

// Adds nothing to its base; it only gives AddScreenRoot a type of this benchmark's own to attach
// as the HUD.
class BenchHud : public InGameUIMgrBase {};

// The UI root the screens hang below, with the in-game HUD they look for.
engine::SceneObject& AddScreenRoot(engine::World& world)
{
    engine::SceneObject& root = world.createObject("Root");
    root.addComponent<engine::ui::UiRoot>().setDesignHeight(1280);
    root.addComponent<BenchHud>();
    return root;
}

// Times one purchase per iteration, from the button click to the result screen's first frame.
// Log-in, tables, account and shop page are prepared once before the loop, and the reveal and
// closing run with the timer paused.
void BM_ThirtyWeaponDrawToTheResultScreen(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::testWorldOptions(folder.path())};
    services::Backend& backend = services::Services::of(world).backend();
    bool loggedIn = false;
    backend.logIn("install-secret-shop-bench-0001", true, [&loggedIn](const services::BackendReply& reply) { loggedIn = reply.succeeded(); });
    // The reply callback runs inside this loop and ends it early by setting loggedIn. Waiting for
    // the transport before each step lets that frame find the answer; the cap of 1000 frames keeps
    // a refused log-in from hanging the run.
    for (int i = 0; i < 1000 && !loggedIn; ++i) {
        backend.waitForTransport();
        world.step();
    }
    if (!loggedIn) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed.
        state.SkipWithError("the embedded back-end refused the log-in");
        return;
    }
    // Called for its effect alone, ahead of the weapon table read further down.
    TableBase::Instance();
    engine::SceneObject& root = AddScreenRoot(world);
    auto account = std::make_shared<SC_UserInfo>();
    account->Common = std::make_shared<SC_Common>();
    account->Common->list_Drawlots.resize(4);
    SC_Common& common = *account->Common;
    common.Stage = common.Chapter = common.Repeat = 1;
    common.MaxStage = common.MaxChapter = common.MaxRepeat = 1;
    account->Missions = std::make_shared<SC_Mission>();
    account->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
    // Gives the account every weapon of the table at level 1, keyed by its enum name, so a draw
    // from this table lands on weapons that already have an entry. EnumToName must know each id,
    // since its result is dereferenced unchecked.
    for (const auto& entry : Table_PcWeapon::Instance()->Get_dic_PcWeaponData()) {
        SC_Equipment e;
        e.Level = 1;
        account->Weapons->TryAdd(std::string(*EnumToName(entry.first)), e);
    }
    // The account goes in before the page is cloned and set, so the page finds it complete.
    ServerInfo::Instance()->m_UserInfo = account;
    Menu_Shop* page = VoUtil::Get_Clone<Menu_Shop>(Menu_Shop::TemplatePath, &root.transform());
    page->Set();
    world.step();
    // Taken after Set and one frame, when the card and button lists are filled. The reference is
    // reused by all iterations, so the page must stay alive and keep its buttons.
    ShopDrawlotsBuyButtonCard& thirty = *page->list_ShopDrawlotsCard[0]->list_ShopDrawlotsBuyButtonCard[2];
    for (auto _ : state) {
        // Refilled each time, so every draw starts from the same balance whatever the last one
        // spent.
        account->Common->Money_Gem = 550.0;
        thirty.OnClick_Buy();
        HeroDrawlots* screen = nullptr;
        // The screen is looked up again after each frame because it may not exist yet, or may
        // exist but still be inactive after an earlier close. Starting from null makes at least
        // one frame run per purchase.
        for (int frame = 0; frame < 100000 && (screen == nullptr || !screen->gameObject().activeSelf()); ++frame) {
            backend.waitForTransport();
            world.step();
            screen = Registered<HeroDrawlots>::get();
        }
        if (screen == nullptr || !screen->gameObject().activeSelf()) {
            state.SkipWithError("the result screen did not open");
            break;
        }
        world.step();  // the result screen's first frame
        // From here to ResumeTiming the screen is brought back to a closed state off the clock.
        // Closing it matters to the next iteration, whose wait loop takes an active screen as the
        // sign that the new result has opened.
        state.PauseTiming();
        screen->Pass_ItemAnim();
        // This wait has no frame limit: it relies on iStop reaching 2 once the animation has been
        // passed.
        while (screen->iStop != 2) {
            world.step();
        }
        screen->OnClick_Close();
        state.ResumeTiming();
    }
    // One item is one whole draw, not one weapon.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThirtyWeaponDrawToTheResultScreen)->Unit(benchmark::kMillisecond);

// A world with the shipped tables and an account holding the sections the two screens read.
struct ScreenWorld {
    // Declared before the world that uses its path: members are destroyed in reverse order, so the
    // world goes first and the folder after it.
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::testWorldOptions(folder.path())};

    ScreenWorld()
    {
        TableBase::Instance();
        AddScreenRoot(world);
        auto account = std::make_shared<SC_UserInfo>();
        account->Common = std::make_shared<SC_Common>();
        account->SeasonPass = std::make_shared<SC_SeasonPass>();
        account->SeasonPass->Step = 1;
        // Set relative to the server clock, so the season still has 20 days to run whenever the
        // benchmark is started.
        account->SeasonPass->SeasonEndTime = ServerInfo::ServerTime().AddDays(20);
        account->Shop = std::make_shared<SC_Shop>();
        ServerInfo::Instance()->m_UserInfo = account;
    }

    /// The screen of kind T, opened and past its first frame.
    template <class Screen>
    Screen* Opened()
    {
        Screen* screen = Screen::Instance();
        screen->Set();
        world.step();
        return screen;
    }
};

// Builds a new world for each iteration, so the timed part includes creating the screen through
// Instance as well as setting it and running its first frame. Building and destroying the world
// are kept off the clock.
void BM_OpenSeasonPassScreenFirstTime(benchmark::State& state)
{
    std::size_t cards = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<ScreenWorld>();
        state.ResumeTiming();
        SeaonPassUI* screen = SeaonPassUI::Instance();
        screen->Set();
        bench->world.step();
        // Counted while the world is still alive. With 30 steps this gives 30 * 3 = 90 cards plus
        // 30 * 2 = 60 pillars, 150 in all.
        cards = screen->dic_SeasonPassCard[0].size() * 3 + screen->list_leftpilarcard.size() * 2;
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["widgets"] = static_cast<double>(cards);
}
BENCHMARK(BM_OpenSeasonPassScreenFirstTime)->Unit(benchmark::kMillisecond);

// Keeps one world and one screen, opened once before the loop, so creation is left out and only
// closing, setting again and the following frame are timed.
void BM_ReopenSeasonPassScreen(benchmark::State& state)
{
    ScreenWorld bench;
    SeaonPassUI* screen = bench.Opened<SeaonPassUI>();
    for (auto _ : state) {
        screen->Close();
        screen->Set();
        bench.world.step();
    }
}
BENCHMARK(BM_ReopenSeasonPassScreen)->Unit(benchmark::kMicrosecond);

// All three tab clicks share a single frame, so the time per iteration holds three switches but
// one world step.
void BM_SwitchPackageTabs(benchmark::State& state)
{
    ScreenWorld bench;
    PackageUI* screen = bench.Opened<PackageUI>();
    for (auto _ : state) {
        screen->OnClick_Month();
        screen->OnClick_Weekly();
        screen->OnClick_Limit();
        bench.world.step();
    }
    // Counts switches rather than frames: 10 iterations report 30 items.
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_SwitchPackageTabs)->Unit(benchmark::kMicrosecond);

}  // namespace
