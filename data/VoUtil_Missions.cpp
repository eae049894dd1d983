// VoUtil: mission bookkeeping on the live account (the rules are MissionBookkeeping's).

#include "data/MissionBookkeeping.h"
#include "data/VoUtil_Data.h"

// Passes the call on unchanged, as the other functions here do. A change to a mission rule
// therefore belongs in MissionBookkeeping, while callers of VoUtil keep the same signatures.
void VoUtil::Set_MyDailyMissionServerData(ePurpose _p, int _addcount)
{
    MissionBookkeeping::Set_MyDailyMissionServerData(_p, _addcount);
}

void VoUtil::Set_MyAchievementServerData(ePurpose _p, int _addcount)
{
    MissionBookkeeping::Set_MyAchievementServerData(_p, _addcount);
}

double VoUtil::Get_MyAchievemnetCount(ePurpose _p)
{
    return MissionBookkeeping::Get_MyAchievemnetCount(_p);
}

bool VoUtil::CanGetDailyMission()
{
    return MissionBookkeeping::CanGetDailyMission();
}

bool VoUtil::CanGetAchievement()
{
    return MissionBookkeeping::CanGetAchievement();
}

// The day boundary is also worked out by MissionBookkeeping, so no clock is read here.
engine::DateTime VoUtil::Get_NextDay()
{
    return MissionBookkeeping::Get_NextDay();
}
