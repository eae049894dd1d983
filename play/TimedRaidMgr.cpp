/*
 * Runs the life of a timed mode, with the derived class filling in totals and rewards through
 * virtual calls. BeginRun sets the clock and looks up the best count, FixedUpdate lowers the clock
 * while bStart holds, and TimeUp leads the derived class to EndRun. EndRun pays, updates the
 * record and saves, in that order, then opens the result window later. GoMain undoes the slowed
 * clock.
 */
#include "play/TimedRaidMgr.h"

#include <algorithm>

#include "account/ServerSaveBase.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/MissionBookkeeping.h"
#include "data/RelicStat.h"
#include "engine/core/World.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"
#include "play/MainToIngame.h"
#include "play/SideModeSupport.h"

void TimedRaidMgr::BeginRun(const char* recordKey, int index, int seconds, eRelic playTimeRelic, const std::string& name)
{
    bStart = true;
    serverdata = nullptr;
    if (SC_UserInfo* account = ServerInfo::Account(); account != nullptr && account->Adventure) {
        if (auto* records = account->Adventure->Find(recordKey)) {
            const auto it = std::find_if(records->begin(), records->end(), [index](const SC_AdventureData& r) { return r.ID == index; });
            // Points into the account's own record list, so EndRun writes the result straight into
            // it. The pointer holds only while that list keeps the element in place.
            serverdata = it != records->end() ? &*it : nullptr;
        }
    }
    m_iMaxKillCount = serverdata != nullptr ? serverdata->BestMonsterKillQuantity : 0;
    // The relic stat is added as seconds, not as a percentage: 20 with a stat of 5 gives 25.
    m_fTime = fMaxTime = seconds + RelicStat::Get_RelicStat(false, playTimeRelic);
    sidemode::SetText(m_labelName, name);
    sidemode::SetText(m_labelKillCount, "0");
    sidemode::SetText(m_labelMaxKillCount, std::to_string(m_iMaxKillCount));
    m_iKillCount = 0;
    ResetTotals();
    sidemode::SetWidth(m_spriteGage, GageFull);
}

void TimedRaidMgr::FixedUpdate()
{
    if (bStart) {
        UpdateTime();
    }
}

void TimedRaidMgr::UpdateTime()
{
    m_fTime -= world().clock().deltaTime();
    const double ratio = fMaxTime > 0.0 ? m_fTime / fMaxTime : 0.0;
    // A full clock gives 494 + 48 = 542, which is GageFull; half the time gives 247 + 48 = 295.
    sidemode::SetWidth(m_spriteGage, static_cast<int>(ratio * GageSpan + GageEmpty));
    sidemode::SetText(m_lableTime, VoUtil::Format("00:00:{0:D2}", static_cast<int>(m_fTime)));
    if (m_fTime <= 0.0) {
        TimeUp();
    }
}

void TimedRaidMgr::CountKill()
{
    ++m_iKillCount;
    sidemode::SetText(m_labelKillCount, std::to_string(m_iKillCount));
    // The best count moves only once it is beaten: with a best of 40, kills 1 to 40 leave it alone
    // and kill 41 raises it.
    if (m_iKillCount > m_iMaxKillCount) {
        m_iMaxKillCount = m_iKillCount;
        sidemode::SetText(m_labelMaxKillCount, std::to_string(m_iMaxKillCount));
    }
}

void TimedRaidMgr::EndRun(ePurpose purpose)
{
    // The clock and the main hero's death both end a run; it pays once.
    if (!bStart) {
        return;
    }
    // Cleared before Pay, so FixedUpdate stops the clock and a second call returns above.
    bStart = false;
    world().clock().setTimeScale(EndTimeScale);
    if (MonsterInfo* waves = MonsterInfo::Instance()) {
        waves->m_bStop = true;
    }
    Pay();
    // The record has to be updated before the save below is sent. A player without a record is
    // still paid.
    if (serverdata != nullptr) {
        serverdata->IsClear = true;
        serverdata->BestMonsterKillQuantity = std::max(serverdata->BestMonsterKillQuantity, m_iMaxKillCount);
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a9_Adventure);
    ServerSaveBase::Send_ServerSave();
    MissionBookkeeping::Set_MyAchievementServerData(purpose, 1);
    MissionBookkeeping::Set_MyDailyMissionServerData(purpose, 1);
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(purpose, 1);
    }
    // Only the window waits; pay and save are already done by then.
    sidemode::After(*this, ResultDelay, [](TimedRaidMgr& m) {
        sidemode::Show(m.m_goResultPopup, true);
        m.ShowTotals();
        sidemode::SetText(m.labelKill, std::to_string(m.m_iKillCount));
        sidemode::SetText(m.labelMaxKill, std::to_string(m.m_iMaxKillCount));
    });
}

void TimedRaidMgr::GoMain()
{
    if (MainToIngame* driver = MainToIngame::Instance()) {
        driver->Go_MainMap();
    }
    // Takes back EndTimeScale, even when there is no driver to change the map.
    world().clock().setTimeScale(1.0f);
    sidemode::Show(m_goResultPopup, false);
}
