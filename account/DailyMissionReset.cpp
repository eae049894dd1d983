/*
 * Moves the reset time before looking at the missions, so an account without a mission section
 * still gets its next reset day.
 */
#include "account/DailyMissionReset.h"

#include "account/SC_UserInfo.h"
#include "data/MissionBookkeeping.h"

void ResetDailyMissions(SC_UserInfo& account)
{
    if (account.Common) {
        account.Common->DailyMissionResetTime = MissionBookkeeping::Get_NextDay();
    }
    if (!account.Missions) {
        return;
    }
    for (SC_DailyMission& mission : account.Missions->DailyMission) {
        mission.Count = 0;
        mission.GetReward = false;
    }
}
