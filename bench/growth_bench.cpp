// The growth screens: opening the hero page on the shipped roster of 24 heroes (cards rebound and
// sorted, the selected hero's stat rows and skill list drawn), and opening and closing the inventory
// page with its 47 cards, opening the weapon page on the shipped weapons, and switching the relic page
// through its four tabs on the shipped relics.

#include <benchmark/benchmark.h>

#include <memory>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/TableBase.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/UiRoot.h"
#include "framework/EnumNames.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"
#include "growth/InvenMgr.h"
#include "growth/Menu_Hero.h"
#include "growth/Menu_Relic.h"
#include "growth/Menu_Weapon.h"

namespace {

class BenchHud : public InGameUIMgrBase {};

class BenchDriver : public MainToIngameCombatBase {
public:
    std::vector<PCActor*> heroes;
    std::vector<PCActorBase*> GetPcList(bool bOpponent) override
    {
        return bOpponent ? std::vector<PCActorBase*>{} : std::vector<PCActorBase*>(heroes.begin(), heroes.end());
    }
};

// A world with the shipped tables, an account owning every hero (one in three in the party of the
// first three), the HUD and, for the hero page, every hero's body on the field.
struct GrowthWorld {
    engine::testing::TempFolder folder;
    engine::World world{engine::testing::testWorldOptions(folder.path())};
    engine::SceneObject* root = nullptr;

    explicit GrowthWorld(bool withHeroes)
    {
        TableBase::Instance();
        root = &world.createObject("Root");
        root->addComponent<engine::ui::UiRoot>().setDesignHeight(1280);
        root->addComponent<BenchHud>();
        auto account = std::make_shared<SC_UserInfo>();
        account->Common = std::make_shared<SC_Common>();
        account->Common->Money_Gold = 1e9;
        account->Common->list_Drawlots.resize(4);
        account->PC = std::make_shared<SC_UserInfo::PCList>();
        account->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
        account->Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
        account->Relics = std::make_shared<SC_UserInfo::RelicMap>();
        account->Inventory = std::make_shared<SC_Inventory>();
        for (int kind = InvenMgr::FirstKind; kind <= InvenMgr::LastKind; ++kind) {
            SC_InventoryData entry;
            entry.count = static_cast<std::uint64_t>(kind % 3);
            account->Inventory->Dic_Inventory.TryAdd(std::string(*EnumToName(static_cast<eItem>(kind))), entry);
        }
        const std::vector<PlayerData>& rows = Table_Player::Instance()->list_PlayerData;
        for (const PlayerData& row : rows) {
            SC_PC pc;
            pc.CardIndex = row.Player;
            pc.Level = 1 + row.Player % 7;
            pc.Obtained = true;
            pc.Equip = row.Player <= 3;
            account->PC->push_back(pc);
            world.resources().addTemplate("PC/Prefaps/" + row.Prefap, [](engine::SceneObject& model) {
                model.world().createObject("Body", &model);
            });
        }
        for (const auto& [id, row] : Table_PcWeapon::Instance()->Get_dic_PcWeaponData()) {
            const std::string name(EnumToName(id).value_or(""));
            account->Weapons->TryAdd(name, SC_Equipment{name, 1, 100, 3.0, row.Stone > 0});
        }
        int nth = 0;
        for (const RelicData& row : Table_Relic::Instance()->list_RelicData) {
            // One relic in two owned, so that every tab sorts owned before unowned.
            const bool owned = nth++ % 2 == 0;
            account->Relics->TryAdd(row.RelicName, SC_Relic{owned ? 3 : 0, owned ? 5 : 0, 0, owned});
        }
        if (!account->Weapons->Empty()) {
            account->Common->Equip_Weapon_Seq = account->Weapons->begin()->first;
        }
        ServerInfo::Instance()->m_UserInfo = account;
        if (withHeroes) {
            BenchDriver& driver = world.createObject("MainToIngame").addComponent<BenchDriver>();
            for (const PlayerData& row : rows) {
                engine::SceneObject& body = world.createObject("Hero" + std::to_string(row.Player));
                body.setActive(false);
                PCActor& hero = body.addComponent<PCActor>();
                hero.m_iPcIndex = row.Player;
                hero.m_bHero = row.Main;
                body.setActive(true);
                driver.heroes.push_back(&hero);
            }
        }
        world.step();
    }
};

void BM_HeroPageOpenWithTwentyFourCards(benchmark::State& state)
{
    GrowthWorld growth(true);
    Menu_Hero* page = VoUtil::Get_Clone<Menu_Hero>(Menu_Hero::TemplatePath, &growth.root->transform());
    page->Set();  // the first opening makes the cards and the preview models
    growth.world.step();
    for (auto _ : state) {
        page->Set();
        growth.world.step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeroPageOpenWithTwentyFourCards)->Unit(benchmark::kMicrosecond);

void BM_InventoryOpenWithFortySevenCards(benchmark::State& state)
{
    GrowthWorld growth(false);
    InvenMgr* page = VoUtil::Get_Clone<InvenMgr>(InvenMgr::TemplatePath, &growth.root->transform());
    page->OpenInven();  // the first opening makes the cards
    page->Close();
    growth.world.step();
    for (auto _ : state) {
        page->OpenInven();
        growth.world.step();
        page->Close();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InventoryOpenWithFortySevenCards)->Unit(benchmark::kMicrosecond);

void BM_WeaponPageOpenWithShippedWeapons(benchmark::State& state)
{
    GrowthWorld growth(false);
    Menu_Weapon* page = VoUtil::Get_Clone<Menu_Weapon>(Menu_Weapon::TemplatePath, &growth.root->transform());
    page->Set();  // the first opening makes the cards
    growth.world.step();
    state.counters["cards"] = static_cast<double>(page->dic_EquipmentCard.size());
    for (auto _ : state) {
        page->Set();
        growth.world.step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WeaponPageOpenWithShippedWeapons)->Unit(benchmark::kMicrosecond);

void BM_RelicPageFourTabsOnShippedRelics(benchmark::State& state)
{
    GrowthWorld growth(false);
    Menu_Relic* page = VoUtil::Get_Clone<Menu_Relic>(Menu_Relic::TemplatePath, &growth.root->transform());
    page->Set();  // the first opening makes the cards
    for (auto _ : state) {
        page->OnClick_Tab_Party();
        page->OnClick_Tab_Adventure();
        page->OnClick_Tab_Util();
        page->OnClick_Tab_Main();
        growth.world.step();
    }
    state.counters["cards"] = static_cast<double>(page->list_RelicCard.size());
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_RelicPageFourTabsOnShippedRelics)->Unit(benchmark::kMicrosecond);

}  // namespace
