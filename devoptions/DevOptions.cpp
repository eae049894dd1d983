/*
 * Supplies the developer panel's cheats, which change the loaded account, start fights, move the
 * wave state or resize the screen. Register binds a name to each handler, and the registry later
 * runs it by that name. Handlers fetch the account, driver or wave object when they run, not at
 * registration, so registering needs none of them; where a fetch can come back null, the handler
 * leaves that step out without a message. Currencies go through Add_Money, while equipment, heroes
 * and relics are overwritten field by field.
 */
#include "devoptions/DevOptions.h"

#include <string>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/PlayerData.h"
#include "data/Table_Player.h"
#include "devoptions/DevOptionRegistry.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "framework/EnumNames.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/PopupManager.h"
#include "framework/VoUtil.h"
#include "social/ChatManager.h"

namespace {

// Just under 1e14 and far below 2^53, so a double holds it exactly.
constexpr double kBig = 99999999999999.0;

void AddMoney(eItem item, double amount)
{
    if (SC_UserInfo* account = ServerInfo::Account()) {
        account->Add_Money(item, amount);
    }
}

// The pointer to member picks which map of the account is written, so weapons and symbols share
// one loop. Only entries already in the map are touched; none are created. The amount is
// overwritten, not added, so running AllWeapon100 twice still leaves 100.
void SetEquipment(std::shared_ptr<SC_UserInfo::EquipmentMap> SC_UserInfo::*map, double amount, bool obtained)
{
    SC_UserInfo* account = ServerInfo::Account();
    // The map is held by a shared_ptr that may be empty. The inner parentheses are needed because
    // ! binds tighter than ->*.
    if (account == nullptr || !(account->*map)) {
        return;
    }
    for (auto& [name, entry] : *(account->*map)) {
        entry.Amount = amount;
        entry.Obtained = obtained;
    }
}

}  // namespace

// The order of these calls is the order of the panel. Registering again keeps that order, since
// Add replaces a known name in place.
void DevOptions::Register(DevOptionRegistry& registry)
{
    registry.Add("CacheDel", &CacheDel);
    registry.Add("Resurrection_5", &Resurrection_5);
    registry.Add("GoldAtackTicket_5", &GoldAtackTicket_5);
    registry.Add("PvPTicket_5", &PvPTicket_5);
    registry.Add("TimeAttackTicket_5", &TimeAttackTicket_5);
    registry.Add("Volt_9999999", &Volt_9999999);
    registry.Add("Gold_9999999", &Gold_9999999);
    registry.Add("Gem_9999999", &Gem_9999999);
    registry.Add("WeaponStone_9999999", &WeaponStone_9999999);
    registry.Add("SymbolStone_9999999", &SymbolStone_9999999);
    registry.Add("HeroStone_9999999", &HeroStone_9999999);
    registry.Add("Exp_1000", &Exp_1000);
    registry.Add("AllWeapon100", &AllWeapon100);
    registry.Add("AllSymbol100", &AllSymbol100);
    registry.Add("Weapon_Init", &Weapon_Init);
    registry.Add("SymbolInit", &SymbolInit);
    registry.Add("AllPC100", &AllPC100);
    registry.Add("PCInit", &PCInit);
    registry.Add("AllRelic1000", &AllRelic1000);
    registry.Add("RelicInit", &RelicInit);
    registry.Add("DrawlotsTicket100", &DrawlotsTicket100);
    registry.Add("AllInven99", &AllInven99);
    registry.Add("EventKey11", &EventKey11);
    registry.Add("EventKey2_2", &EventKey2_2);
    registry.Add("TestChat", &TestChat);
    registry.Add("Screen1", &Screen1);
    registry.Add("Screen2", &Screen2);
    registry.Add("Screen3", &Screen3);
    registry.Add("Screen4", &Screen4);
    registry.Add("GoldAttack1", &GoldAttack1);
    // Panel numbers 1 to 5 become the odd indexes 1, 3, 5, 7 and 9; TimeAttack3, for example,
    // passes 5. Here and in the loops below, i is captured by value because the lambda is run long
    // after the loop variable is gone.
    for (int i = 1; i <= 5; ++i) {
        registry.Add("TimeAttack" + std::to_string(i), [i] { TimeAttack(2 * i - 1); });
    }
    // Starts at 0, unlike the other loops, so that the repeat count can also be set back to zero.
    for (int i = 0; i <= 12; ++i) {
        registry.Add("Againe" + std::to_string(i), [i] { Againe(i); });
    }
    for (int i = 1; i <= 5; ++i) {
        registry.Add("Chapter" + std::to_string(i), [i] { Chapter(i); });
    }
    for (int i = 1; i <= 15; ++i) {
        registry.Add("Stage" + std::to_string(i), [i] { Stage(i); });
    }
}

// The popup reports rather than asks: the preferences are already erased when it opens. Both
// buttons get the same quit action, so either answer ends the app.
void DevOptions::CacheDel()
{
    engine::World::current().prefs().deleteAll();
    const engine::Action<> quit([] { VoUtil::Quit(); });
    PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a01_TwoButton,
                                         "모든 설정이 삭제되었습니다.\n앱을 다시 시작해주세요.", quit, quit);
}

void DevOptions::Resurrection_5() { AddMoney(eItem::Resurrection, 5.0); }
void DevOptions::GoldAtackTicket_5() { AddMoney(eItem::GoldVoltAttackTicket, 5.0); }
void DevOptions::PvPTicket_5() { AddMoney(eItem::PvPTicket, 5.0); }
void DevOptions::TimeAttackTicket_5() { AddMoney(eItem::TimeAttackTicket, 5.0); }
void DevOptions::Volt_9999999() { AddMoney(eItem::Volt, kBig); }
void DevOptions::Gold_9999999() { AddMoney(eItem::Gold, kBig); }
// Takes its own literal instead of the kBig that the other _9999999 entries pass.
void DevOptions::Gem_9999999() { AddMoney(eItem::Diamond, 9999999.0); }
void DevOptions::WeaponStone_9999999() { AddMoney(eItem::WeaponStone, kBig); }
void DevOptions::SymbolStone_9999999() { AddMoney(eItem::SymbolStone, kBig); }
void DevOptions::HeroStone_9999999() { AddMoney(eItem::HeroStone, kBig); }

void DevOptions::Exp_1000()
{
    if (SC_Common* common = ServerInfo::Common()) {
        common->Exp += 1000.0;
    }
    // Comes after the experience is raised, so the HUD is reset with the new figure. Without a HUD
    // the gain still stands.
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->ReSetPlayerUI(false);
    }
}

void DevOptions::AllWeapon100() { SetEquipment(&SC_UserInfo::Weapons, 100.0, true); }
void DevOptions::AllSymbol100() { SetEquipment(&SC_UserInfo::Symbols, 100.0, true); }
void DevOptions::Weapon_Init() { SetEquipment(&SC_UserInfo::Weapons, 0.0, false); }
void DevOptions::SymbolInit() { SetEquipment(&SC_UserInfo::Symbols, 0.0, false); }

// Heroes are kept as a sequence of SC_PC rather than a map by name, so SetEquipment can't serve
// them.
void DevOptions::AllPC100()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->PC) {
        return;
    }
    for (SC_PC& pc : *account->PC) {
        pc.Amount = 100.0;
        pc.Obtained = true;
    }
}

void DevOptions::PCInit()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->PC) {
        return;
    }
    const Table_Player* table = Table_Player::Instance();
    for (SC_PC& pc : *account->PC) {
        // Starting heroes lose their amount as well; the table's Main flag decides only Obtained.
        pc.Amount = 0.0;
        // Stays null when there is no table or no row for this CardIndex, and such a hero ends up
        // not obtained.
        const PlayerData* row = table != nullptr ? table->Get_PlayerData(pc.CardIndex) : nullptr;
        // The starting heroes stay, so that a party can still be formed.
        pc.Obtained = row != nullptr && row->Main;
    }
}

void DevOptions::AllRelic1000()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Relics) {
        return;
    }
    for (auto& [name, relic] : *account->Relics) {
        relic.Amount = 1000;
        relic.Obtained = true;
    }
}

void DevOptions::RelicInit()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Relics) {
        return;
    }
    for (auto& [name, relic] : *account->Relics) {
        relic.Amount = 0;
    }
}

// Sets the ticket count of every draw record to 100 whatever it held before.
void DevOptions::DrawlotsTicket100()
{
    if (SC_Common* common = ServerInfo::Common()) {
        for (auto& drawlots : common->list_Drawlots) {
            drawlots.DrawlotsTicket = 100;
        }
    }
}

void DevOptions::AllInven99()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Inventory) {
        return;
    }
    // The kinds are gathered first and added in a second loop, so that Add_Inven never runs during
    // the walk over Dic_Inventory; a change to the map there could invalidate the iteration.
    std::vector<eItem> kinds;
    for (const auto& [name, entry] : account->Inventory->Dic_Inventory) {
        // A key that names no eItem is skipped. Items without an entry in the inventory are not
        // reached at all.
        if (const std::optional<eItem> kind = EnumFromName<eItem>(name)) {
            kinds.push_back(*kind);
        }
    }
    for (const eItem kind : kinds) {
        account->Inventory->Add_Inven(kind, 99);
    }
}

void DevOptions::EventKey11()
{
    if (SC_Common* common = ServerInfo::Common()) {
        common->EventKey = 11.0;
    }
}

void DevOptions::EventKey2_2()
{
    if (SC_Common* common = ServerInfo::Common()) {
        common->EventKey2 = 2.0;
    }
}

void DevOptions::TestChat()
{
    if (ChatManager* chat = ChatManager::Instance()) {
        chat->SendTestChat();
    }
}

// Scales both sides by the same factor and cuts off the fraction: a width of 1125 at 0.75 gives
// 843.75 and so 843.
void DevOptions::Screen(float factor)
{
    engine::World::current().device().setResolution(static_cast<int>(static_cast<float>(VoUtil::Width()) * factor),
                                                     static_cast<int>(static_cast<float>(VoUtil::Height()) * factor), true);
}

void DevOptions::Screen1() { Screen(1.0f); }
void DevOptions::Screen2() { Screen(0.75f); }
void DevOptions::Screen3() { Screen(0.5f); }
void DevOptions::Screen4() { Screen(0.3f); }

void DevOptions::GoldAttack1()
{
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        driver->GoGoldAttack(1);
    }
}

void DevOptions::TimeAttack(int index)
{
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        driver->GoTimeAttack(index);
    }
}

void DevOptions::Againe(int repeat)
{
    if (SC_Common* common = ServerInfo::Common()) {
        common->Repeat = repeat;
    }
}

void DevOptions::Chapter(int map)
{
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        driver->Go_Map(map);
    }
}

// Panel stages count from 1 and the stored value from 0: Stage1 writes 0 and Stage15 writes 14.
// The field is set before CheatGoState is called, so the new target is in place by then.
void DevOptions::Stage(int stage)
{
    if (MonsterInfo* waves = MonsterInfo::Instance()) {
        waves->m_iNextStage = stage - 1;
        waves->CheatGoState();
    }
}
