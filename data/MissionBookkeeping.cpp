/*
 * Counts game events into the live account's mission records and tells whether a reward waits to
 * be claimed. The counting methods change one record in place and light the HUD badge once its
 * target is reached. The two queries make the same tests across the account's records without
 * changing them. Account and tables are fetched anew on each call, and without a missions section
 * nothing is counted and the queries answer false.
 */
#include "data/MissionBookkeeping.h"

#include "account/ServerInfo.h"
#include "data/Table_Achievement.h"
#include "data/Table_DailyMission.h"
#include "engine/core/SceneObject.h"
#include "framework/InGameUIMgrBase.h"

namespace {

// Null covers both a missing account and an account without a missions section, so callers need
// just one test.
SC_Mission* LiveMissions()
{
    SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    return account != nullptr ? account->Missions.get() : nullptr;
}

// Points into the account's own list, so counting through the result changes the live record. With
// duplicate purposes the first record wins.
SC_Achievement* AchievementOf(SC_Mission& missions, ePurpose purpose)
{
    for (SC_Achievement& record : missions.Achievement) {
        if (record.Purpose == purpose) {
            return &record;
        }
    }
    return nullptr;
}

/// Whether the record's next step is reached and still to be claimed.
bool StepClaimable(const Table_Achievement& table, const SC_Achievement& record, const MissionCommon* next)
{
    // Expects next to be the row of Step + 1. A record at Step 2 with Count 50 is claimable when
    // step 3 asks for 50, unless the purpose count is 2.
    return next != nullptr && record.Count >= next->Count && record.Step != table.Get_PurposeCount(record.Purpose);
}

}  // namespace

void MissionBookkeeping::Set_MyDailyMissionServerData(ePurpose _p, int _addcount)
{
    const Table_DailyMission* table = Table_DailyMission::Instance();
    const MissionCommon* row = table != nullptr ? table->Get_DailyMissionData(_p) : nullptr;
    SC_Mission* missions = LiveMissions();
    if (row == nullptr || missions == nullptr) {
        return;
    }
    for (SC_DailyMission& record : missions->DailyMission) {
        if (record.ID != row->ID) {
            continue;
        }
        record.Add_Count(_addcount);
        // Tested on the total, not on crossing the target, so further events show the badge again
        // until the reward is taken.
        if (record.Count >= row->Count && !record.GetReward) {
            ShowMissionBadge();
        }
        return;
    }
}

void MissionBookkeeping::Set_MyAchievementServerData(ePurpose _p, int _addcount)
{
    SC_Mission* missions = LiveMissions();
    SC_Achievement* record = missions != nullptr ? AchievementOf(*missions, _p) : nullptr;
    if (record == nullptr) {
        return;
    }
    const Table_Achievement* table = Table_Achievement::Instance();
    // A missing table leaves next null, which rules out the badge but does not stop the counting
    // below.
    const MissionCommon* next = table != nullptr ? table->Get_AchievementData(_p, record->Step + 1) : nullptr;
    record->Add_Count(_addcount);
    if (table != nullptr && StepClaimable(*table, *record, next)) {
        ShowMissionBadge();
    }
}

double MissionBookkeeping::Get_MyAchievemnetCount(ePurpose _p)
{
    SC_Mission* missions = LiveMissions();
    const SC_Achievement* record = missions != nullptr ? AchievementOf(*missions, _p) : nullptr;
    // A result of 0 can mean either no record or a record that has counted nothing.
    return record != nullptr ? static_cast<double>(record->Count) : 0.0;
}

bool MissionBookkeeping::CanGetDailyMission()
{
    const SC_Mission* missions = LiveMissions();
    const Table_DailyMission* table = Table_DailyMission::Instance();
    if (missions == nullptr || table == nullptr) {
        return false;
    }
    const std::vector<SC_DailyMission>& records = missions->DailyMission;
    for (const MissionCommon& row : table->list_DailyMissionData) {
        for (const SC_DailyMission& record : records) {
            if (record.ID != row.ID) {
                continue;
            }
            if (!record.GetReward && record.Count >= row.Count) {
                return true;
            }
            // The first record with the ID settles the row, so a later duplicate cannot make it
            // claimable.
            break;
        }
    }
    return false;
}

bool MissionBookkeeping::CanGetAchievement()
{
    const SC_Mission* missions = LiveMissions();
    const Table_Achievement* table = Table_Achievement::Instance();
    if (missions == nullptr || table == nullptr) {
        return false;
    }
    for (const SC_Achievement& record : missions->Achievement) {
        if (StepClaimable(*table, record, table->Get_AchievementData(record.Purpose, record.Step + 1))) {
            return true;
        }
    }
    return false;
}

engine::DateTime MissionBookkeeping::Get_NextDay()
{
    // The day is added before the time is cut off, so 31 December 18:30 gives 1 January 00:00.
    return ServerInfo::ServerTime().AddDays(1).Date();
}

void MissionBookkeeping::ShowMissionBadge()
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->SetBadge(InGameUIMgrBase::MissionBadge, true);
    }
}
