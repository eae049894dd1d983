// The shop: a 30-weapon diamond draw from the tap to the result screen's first frame, its three
// saves answered by the embedded back-end.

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
#include "shop/HeroDrawlots.h"
#include "shop/Menu_Shop.h"
#include "shop/ShopDrawlotsBuyButtonCard.h"
#include "shop/ShopDrawlotsCard.h"

namespace {

class BenchHud : public InGameUIMgrBase {};

void BM_ThirtyWeaponDrawToTheResultScreen(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::testWorldOptions(folder.path())};
    services::Backend& backend = services::Services::of(world).backend();
    bool loggedIn = false;
    backend.logIn("install-secret-shop-bench-0001", true, [&loggedIn](const services::BackendReply& reply) { loggedIn = reply.succeeded(); });
    for (int i = 0; i < 1000 && !loggedIn; ++i) {
        backend.waitForTransport();
        world.step();
    }
    if (!loggedIn) {
        state.SkipWithError("the embedded back-end refused the log-in");
        return;
    }
    TableBase::Instance();
    engine::SceneObject& root = world.createObject("Root");
    root.addComponent<engine::ui::UiRoot>().setDesignHeight(1280);
    root.addComponent<BenchHud>();
    auto account = std::make_shared<SC_UserInfo>();
    account->Common = std::make_shared<SC_Common>();
    account->Common->list_Drawlots.resize(4);
    SC_Common& common = *account->Common;
    common.Stage = common.Chapter = common.Repeat = 1;
    common.MaxStage = common.MaxChapter = common.MaxRepeat = 1;
    account->Missions = std::make_shared<SC_Mission>();
    account->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
    for (const auto& entry : Table_PcWeapon::Instance()->Get_dic_PcWeaponData()) {
        SC_Equipment e;
        e.Level = 1;
        account->Weapons->TryAdd(std::string(*EnumToName(entry.first)), e);
    }
    ServerInfo::Instance()->m_UserInfo = account;
    Menu_Shop* page = VoUtil::Get_Clone<Menu_Shop>(Menu_Shop::TemplatePath, &root.transform());
    page->Set();
    world.step();
    ShopDrawlotsBuyButtonCard& thirty = *page->list_ShopDrawlotsCard[0]->list_ShopDrawlotsBuyButtonCard[2];
    for (auto _ : state) {
        account->Common->Money_Gem = 550.0;
        thirty.OnClick_Buy();
        HeroDrawlots* screen = nullptr;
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
        state.PauseTiming();
        screen->Pass_ItemAnim();
        while (screen->iStop != 2) {
            world.step();
        }
        screen->OnClick_Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThirtyWeaponDrawToTheResultScreen)->Unit(benchmark::kMillisecond);

}  // namespace
