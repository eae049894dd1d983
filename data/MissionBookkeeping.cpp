#include "data/MissionBookkeeping.h"

#include "account/ServerInfo.h"
#include "data/Table_DailyMission.h"

bool MissionBookkeeping::CanGetDailyMission()
{
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    const Table_DailyMission* table = Table_DailyMission::Instance();
    if (account == nullptr || !account->Missions || table == nullptr) {
        return false;
    }
    const std::vector<SC_DailyMission>& records = account->Missions->DailyMission;
    for (const MissionCommon& row : table->list_DailyMissionData) {
        for (const SC_DailyMission& record : records) {
            if (record.ID != row.ID) {
                continue;
            }
            if (!record.GetReward && record.Count >= row.Count) {
                return true;
            }
            break;
        }
    }
    return false;
}

engine::DateTime MissionBookkeeping::Get_NextDay()
{
    return ServerInfo::ServerTime().AddDays(1).Date();
}
