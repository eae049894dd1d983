/*
 * Runs one lobby tab for two kill-count modes, with IsTimeAttack choosing the table, ticket kind,
 * account list and rewards. Showing the tab fills the cards from the mode's table and selects one;
 * the selection is read back from MyValue, not from a field of the tab. Entering spends one ticket
 * and hands the stage index to the combat driver. Sweeping takes two steps: the tab opens the
 * menu's count popup with a bound callback, and that callback takes the tickets and pays rewards
 * from the stage's best kill count.
 */
#include "social/AdventureKillCountTab.h"

#include "account/ObtainPopupBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "data/GolVolAttackData.h"
#include "data/MyValue.h"
#include "data/RelicStat.h"
#include "data/Table_GolVolAttack.h"
#include "data/Table_Localization.h"
#include "data/Table_TimeAttack.h"
#include "data/TimeAttackData.h"
#include "data/VoUtil_Data.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "social/AdventureMenu.h"
#include "social/LobbyParts.h"

namespace {

// The live account once it holds its Common section, or null.
SC_UserInfo* AccountWithCommon()
{
    // Callers dereference account->Common after testing just this result for null, so an account
    // without that section has to come back as null.
    return ServerInfo::Common() != nullptr ? ServerInfo::Account() : nullptr;
}

void Toast(const char* key)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(Table_Localization::GetStringOrMissing(key));
    }
}

}  // namespace

void AdventureKillCountTab::BuildWidgets(engine::SceneObject& group)
{
    // AddList returns the grid and hands the scroll view back through this pointer; Set needs both
    // later.
    engine::ui::ScrollView* scroll = nullptr;
    m_Grid = &LobbyParts::AddList(group, "ScrollView", {0.0f, 40.0f, 0.0f}, {640.0f, 860.0f}, {640.0f, 190.0f}, 1, true,
                                  35, &scroll);
    m_ScrollView = scroll;
    label_ticket = &LobbyParts::AddLabel(group, "Label_Ticket", {-220.0f, -470.0f, 0.0f}, 160.0f, 24, 32);
    LobbyParts::AddButton(group, "Button_Sweeping", "Inven_Button", 180.0f, 70.0f, {20.0f, -470.0f, 0.0f},
                          engine::Action<>(this, &AdventureKillCountTab::OnClick_Sweeping));
    LobbyParts::AddButton(group, "Button_Entrance", "Inven_Button", 180.0f, 70.0f, {220.0f, -470.0f, 0.0f},
                          engine::Action<>(this, &AdventureKillCountTab::OnClick_Entrance));
}

const char* AdventureKillCountTab::AdventureKey() const
{
    return IsTimeAttack ? MyValue::Adventure_TimeAttack : MyValue::Adventure_GolVolAttack;
}

TimeAttackCard* AdventureKillCountTab::Selected(bool timeAttack)
{
    return (timeAttack ? MyValue::SelectCard_TimeAttack() : MyValue::SelectCard_GolVolAttack()).get();
}

// Can run on each showing: the cards are created once, then refilled from the table and the
// selection restored.
void AdventureKillCountTab::Set()
{
    (IsTimeAttack ? MyValue::ScrollView_TimeAttack() : MyValue::ScrollView_GolVolAttack()) = m_ScrollView;
    const Table_TimeAttack* timeTable = Table_TimeAttack::Instance();
    const Table_GolVolAttack* golTable = Table_GolVolAttack::Instance();
    // A missing table counts as zero rows, which keeps the fill loop below from dereferencing a
    // null table pointer.
    const std::size_t rows = IsTimeAttack ? (timeTable != nullptr ? timeTable->Get_list_TimeAttackData().size() : 0)
                                          : (golTable != nullptr ? golTable->Get_GolVolDatas().size() : 0);
    // Cards are cloned just while the list is empty, so reopening the tab reuses them instead of
    // adding a second set to the grid.
    if (list_TimeAttackCard.empty() && m_Grid) {
        for (std::size_t i = 0; i < rows; ++i) {
            if (TimeAttackCard* card = VoUtil::Get_Clone<TimeAttackCard>(go_card, &m_Grid->transform())) {
                card->gameObject().setName("Card_" + std::to_string(i));
                list_TimeAttackCard.emplace_back(card);
            }
        }
    }
    // Bounded by both sizes, because a clone that failed leaves fewer cards than rows.
    for (std::size_t i = 0; i < list_TimeAttackCard.size() && i < rows; ++i) {
        if (TimeAttackCard* card = list_TimeAttackCard[i].get()) {
            if (IsTimeAttack) {
                card->Set_TimeAttack(timeTable->Get_list_TimeAttackData()[i]);
            } else {
                card->Set_GolVolAttack(golTable->Get_GolVolDatas()[i]);
            }
        }
    }
    if (m_ScrollView) {
        m_ScrollView->ResetPosition();
    }
    if (m_Grid) {
        m_Grid->Reposition();
    }
    TimeAttackCard* selected = Selected(IsTimeAttack);
    // With nothing remembered for this mode the first card is taken; with no cards at all the tab
    // opens without a selection and both buttons refuse.
    if (selected == nullptr && !list_TimeAttackCard.empty()) {
        selected = list_TimeAttackCard.front().get();
    }
    if (selected != nullptr) {
        selected->Select();
    }
    Set_Ticket();
}

void AdventureKillCountTab::Set_Ticket()
{
    const SC_UserInfo* account = AccountWithCommon();
    if (label_ticket && account != nullptr) {
        label_ticket->setText(VoUtil::GetStringNum(account->Common->Get_TicketAmount(TicketKind()), true));
    }
}

void AdventureKillCountTab::OnClick_Entrance()
{
    SC_UserInfo* account = AccountWithCommon();
    TimeAttackCard* selected = Selected(IsTimeAttack);
    const AdventureDataBase* row = selected != nullptr ? selected->Get_TableData() : nullptr;
    // The order of the tests matters: a non-null row implies a non-null selected card, so
    // LockStage and the ticket count are read after the pointers they need are known to be set.
    if (account == nullptr || row == nullptr || selected->LockStage || account->Common->Get_TicketAmount(TicketKind()) < 1) {
        Toast("LackTicket");
        return;
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(IsTimeAttack ? ePurpose::Tutorial22 : ePurpose::Tutorial30, 1);
    }
    account->Sub_Money(TicketKind(), 1.0);
    Set_Ticket();
    ServerSaveBase::Send_ServerSave();
    const int index = row->Index;
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        if (IsTimeAttack) {
            driver->GoTimeAttack(index);
        } else {
            driver->GoGoldAttack(index);
        }
    }
    // Closing comes after the mode has been started, so the SetCamera(false) in the menu's close
    // handler also runs after the driver's start call.
    if (AdventureMenu* menu = AdventureMenu::Instance()) {
        menu->OnClick_Close();
    }
}

// Spends nothing yet. The tickets held become the popup's upper limit, and whether the stage is
// cleared is checked later, in Sweeping.
void AdventureKillCountTab::OnClick_Sweeping()
{
    const SC_UserInfo* account = AccountWithCommon();
    const int tickets = account != nullptr ? account->Common->Get_TicketAmount(TicketKind()) : 0;
    if (Selected(IsTimeAttack) == nullptr || tickets < 1) {
        Toast("LackTicket");
        return;
    }
    if (AdventureMenu* menu = AdventureMenu::Instance()) {
        menu->OpenSweeping(IsTimeAttack ? "Expedition_TimeAttack_ScrollIcon" : "Expedition_GoalBall_ScrollIcon", tickets,
                           engine::Action<int>(this, &AdventureKillCountTab::Sweeping));
    }
}

// Called back by the popup with the chosen count. Selection and tickets are looked up again here,
// since the popup's limit dates from when it opened: a choice of 3 is refused if 2 tickets are
// left by now.
void AdventureKillCountTab::Sweeping(int iCount)
{
    SC_UserInfo* account = AccountWithCommon();
    TimeAttackCard* selected = Selected(IsTimeAttack);
    const AdventureDataBase* row = selected != nullptr ? selected->Get_TableData() : nullptr;
    if (account == nullptr || row == nullptr || iCount < 1 || account->Common->Get_TicketAmount(TicketKind()) < iCount) {
        Toast("LackTicket");
        return;
    }
    // Stays null when the account has no adventure section, no list for this mode or no entry for
    // the stage; those cases end in the same NeedClear refusal as an uncleared stage.
    const SC_AdventureData* entry = nullptr;
    if (account->Adventure) {
        if (const auto* list = account->Adventure->Find(AdventureKey())) {
            for (const SC_AdventureData& candidate : *list) {
                if (candidate.ID == row->Index) {
                    entry = &candidate;
                    break;
                }
            }
        }
    }
    if (entry == nullptr || !entry->IsClear) {
        Toast("NeedClear");
        return;
    }
    // Past this point nothing refuses any more, so tickets are taken just when the rewards below
    // will be paid.
    account->Sub_Money(TicketKind(), iCount);
    Set_Ticket();
    // A sweep pays for the best kill count on record, so a record of 0 kills costs tickets and
    // yields amounts of 0.
    const double kills = entry->BestMonsterKillQuantity;
    struct Reward {
        eItem item;
        double perKill;
        eRelic relic;
    };
    // Each entry pairs an item with its per-kill rate and the relic that raises it, so one loop
    // can pay both modes.
    std::vector<Reward> rewards;
    if (IsTimeAttack) {
        rewards = {{eItem::WeaponStone, static_cast<double>(selected->m_TimeAttackData->WeaponStone),
                    eRelic::Relic_TimeattackWeaponStone},
                   {eItem::SymbolStone, static_cast<double>(selected->m_TimeAttackData->SymbolStone),
                    eRelic::Relic_TimeattackSymbolStone}};
    } else {
        rewards = {{eItem::Gold, static_cast<double>(selected->m_GolVolAttackData->Gold), eRelic::Relic_GolVolGold},
                   {eItem::Volt, static_cast<double>(selected->m_GolVolAttackData->Volt), eRelic::Relic_GolVolVolt}};
    }
    std::vector<ObtainItem> items;
    for (const Reward& reward : rewards) {
        const double percent = RelicStat::Get_RelicStat(false, reward.relic);
        // The relic value is a percentage added on top of the base. With 2 per kill, 100 kills, 10
        // percent and 3 sweeps: (200 + 20) * 3 = 660.
        const double amount = (reward.perKill * kills + reward.perKill * kills * percent / 100.0) * iCount;
        account->Add_Money(reward.item, amount);
        // The popup is given the same amount that was just credited, relic bonus included.
        ObtainItem item;
        item.ItemType = reward.item;
        item.Amount = amount;
        items.push_back(item);
    }
    // Display alone: the money has already been added, so a missing popup loses no reward.
    if (ObtainPopupBase* popup = ObtainPopupBase::Instance()) {
        popup->Set(items, nullptr);
    }
    // Missions and achievements advance by the number of sweeps, not by one per press. The mission
    // section is then marked for saving, and closing the menu sends what is pending.
    const ePurpose purpose = IsTimeAttack ? ePurpose::TimeAttack : ePurpose::GolVolAttack;
    VoUtil::Set_MyDailyMissionServerData(purpose, iCount);
    VoUtil::Set_MyAchievementServerData(purpose, iCount);
    ServerSaveBase::Add_ServerSave(eServerSave::a6_Mission);
}
