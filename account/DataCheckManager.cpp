/*
 * Runs a once-a-second loop that compares times and counters in the live account with the server
 * clock and acts on what has fallen due. Start launches CheckLoop, which calls Check; Check resets
 * the missions, then handles badges and EventKey2 while a HUD exists, and pays the subscription
 * last. The mission step must come before the EventKey2 step because it sets the refill counter
 * back to 0. Changes go into the live account and are marked as pending saves; the subscription
 * step also calls for the sending itself.
 */
#include "account/DataCheckManager.h"

#include <algorithm>

#include "account/DailyMissionReset.h"
#include "account/DiamondSubscription.h"
#include "account/InGameMenuBase.h"
#include "account/Menu_ShopBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/Table_Shop.h"
#include "data/eItem_Sub.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"

namespace {

constexpr float PassSeconds = 1.0f;
constexpr double EventKey2Refill = 2.0;

/// An advert offer is ready once its next-use time has come.
bool Ready(const engine::DateTime& nextUse)
{
    // With a next use at 12:00:00, the span at 12:00:05 is -5 seconds, so the offer is ready; an
    // exact match gives 0 and counts as ready too.
    return (nextUse - ServerInfo::ServerTime()).TotalSeconds() <= 0.0;
}

/// Marks Shop before Mail, so that a pass sends the subscription's step ahead of its mails.
void MarkShopThenMail()
{
    std::vector<eServerSave>& pending = ServerSaveBase::list_serversave();
    // A mail mark left from earlier would otherwise keep its place ahead of the shop: a pending
    // list of Mail alone has to end as Shop, Mail.
    pending.erase(std::remove(pending.begin(), pending.end(), eServerSave::a7_Mail), pending.end());
    ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    ServerSaveBase::Add_ServerSave(eServerSave::a7_Mail);
}

}  // namespace

DataCheckManager* DataCheckManager::Instance()
{
    return Registered<DataCheckManager>::get();
}

void DataCheckManager::Awake()
{
    Registered<DataCheckManager>::set(this);
}

void DataCheckManager::Start()
{
    startRoutine(CheckLoop());
}

void DataCheckManager::Add_RefreshAction(const std::string& key, engine::Action<> act)
{
    // To replace an action, its key must be removed first.
    dic_refreshAction.try_emplace(key, std::move(act));
}

void DataCheckManager::Del_RefreshAction(const std::string& key)
{
    dic_refreshAction.erase(key);
}

void DataCheckManager::Run_RefreshAction(const std::string& key)
{
    const auto found = dic_refreshAction.find(key);
    if (found != dic_refreshAction.end() && found->second) {
        // A copy: the action may register or remove actions itself.
        const engine::Action<> act = found->second;
        act();
    }
}

engine::Routine DataCheckManager::CheckLoop()
{
    m_cServerInfo = engine::Ref<ServerInfo>(ServerInfo::Instance());
    // The account may still be null here; Check asks again on each pass until there is one.
    m_UserInfo = m_cServerInfo ? m_cServerInfo->m_UserInfo : nullptr;
    m_pFreePackage = nullptr;
    m_bFreePackageLooked = false;
    while (true) {
        Check();
        co_await engine::WaitSeconds{PassSeconds};
    }
}

void DataCheckManager::Check()
{
    // The pass that finds the account only stores it, and the checks start with the next pass.
    // Once stored, the account is not looked up again by later passes.
    if (!m_UserInfo) {
        m_UserInfo = m_cServerInfo ? m_cServerInfo->m_UserInfo : nullptr;
        return;
    }
    SC_UserInfo& account = *m_UserInfo;
    if (!account.Common) {
        return;
    }
    CheckDailyMission(account);
    // Without a HUD the refills wait along with the badges. The EventKey2 badge is set after the
    // refill, so it reflects the new amount in the same pass.
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        CheckBadges(account, *hud);
        CheckEventKey2(account);
        hud->SetBadge(InGameUIMgrBase::EventKey2Badge, account.Common->EventKey2 > 0.0);
    }
    CheckSubscription(account);
}

void DataCheckManager::CheckDailyMission(SC_UserInfo& account)
{
    // Whole dates, and a reset time left behind (a long pause) still runs once when the clock has
    // passed it: a day-of-the-year test misses both.
    SC_Common& common = *account.Common;
    // With a reset time of 2 May 00:00, a pass at 23:59 on 1 May returns here. The first pass on 2
    // May finds equal dates, resets and moves the time to 3 May, so the following passes return
    // again.
    if (common.DailyMissionResetTime.Date() > ServerInfo::ServerTime().Date()) {
        return;
    }
    ResetDailyMissions(account);
    ServerSaveBase::Add_ServerSave(eServerSave::a6_Mission);
    Run_RefreshAction(MyValue::DataCheck_DailyMission);
    common.FillEventKey2 = 0;
}

void DataCheckManager::CheckBadges(SC_UserInfo& account, InGameUIMgrBase& hud)
{
    const SC_Common& common = *account.Common;
    const engine::DateTime today = ServerInfo::ServerTime().Date();

    const bool attendanceTaken = common.AttendanceTime.Date() == today;
    const bool attendanceShown = hud.IsBadgeShown(InGameUIMgrBase::AttendanceBadge);
    // The badge should show exactly while attendance is not taken, so equal flags mean that it is
    // out of step.
    if (attendanceShown == attendanceTaken) {
        hud.SetBadge(InGameUIMgrBase::AttendanceBadge, !attendanceTaken);
    }

    if (!m_bFreePackageLooked) {
        // Set before the lookup, so a missing table or row is not searched for again every second.
        m_bFreePackageLooked = true;
        const Table_Shop* shopTable = Table_Shop::Instance();
        m_pFreePackage = shopTable != nullptr ? shopTable->Get_ShopData(eItem_Sub::Package_Daily3) : nullptr;
    }
    // Only ever switched on here: buying the package hides it.
    if (!hud.IsBadgeShown(InGameUIMgrBase::FreePackageBadge) && account.Shop && account.Shop->CanBuy(m_pFreePackage)) {
        hud.SetBadge(InGameUIMgrBase::FreePackageBadge, true);
    }

    const bool eventKeys = common.EventKey > 0.0;
    if (hud.IsBadgeShown(InGameUIMgrBase::EventKeyBadge) != eventKeys) {
        hud.SetBadge(InGameUIMgrBase::EventKeyBadge, eventKeys);
    }

    Menu_ShopBase* shopPage = Menu_ShopBase::Current();
    if (shopPage == nullptr) {
        return;
    }
    bool drawAdvert = false;
    // Only the first four entries count, and a shorter list is read to its end.
    for (std::size_t i = 0; i < common.list_Drawlots.size() && i < 4; ++i) {
        drawAdvert = drawAdvert || Ready(common.list_Drawlots[i].ADTime);
    }
    const bool currencyAdvert = account.Shop && (Ready(account.Shop->DiaADTime) || Ready(account.Shop->GoldADTime));
    const bool anyAdvert = drawAdvert || currencyAdvert;
    hud.SetBadge(InGameUIMgrBase::AdvertBadge, anyAdvert);
    if (InGameMenuBase* menu = InGameMenuBase::Current()) {
        menu->SetBadge(InGameMenuBase::AdvertBadge, anyAdvert);
    }
    shopPage->SetBadge(Menu_ShopBase::DrawAdvertBadge, drawAdvert);
    shopPage->SetBadge(Menu_ShopBase::CurrencyAdvertBadge, currencyAdvert);
}

void DataCheckManager::CheckEventKey2(SC_UserInfo& account)
{
    SC_Common& common = *account.Common;
    const int hour = ServerInfo::ServerTime().Hour();
    // The day's first refill sets the amount to 2 whatever was left, while the later two add 2.
    // The counter leaves 0 at once, so the remaining passes of that hour do not refill again.
    if (common.FillEventKey2 == 0 && hour == MyValue::FillEventKey2Time1) {
        common.FillEventKey2 = 1;
        common.EventKey2 = EventKey2Refill;
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
        return;
    }
    // Each refill needs the one before it: with the counter at 1, the second hour adds 2 and moves
    // it to 2, after which nothing matches until the third hour.
    if ((common.FillEventKey2 == 1 && hour == MyValue::FillEventKey2Time2) ||
        (common.FillEventKey2 == 2 && hour == MyValue::FillEventKey2Time3)) {
        ++common.FillEventKey2;
        account.Add_Money(eItem::EventKey2, EventKey2Refill);
    }
}

void DataCheckManager::CheckSubscription(SC_UserInfo& account)
{
    bool changed = false;
    PayDueSubscriptionDays(account, changed);
    if (!changed) {
        return;
    }
    // Both sections must be marked before the send below, as the step and the mails changed
    // together.
    MarkShopThenMail();
    ServerSaveBase::Send_ServerSave();
}
