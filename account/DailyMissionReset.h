#pragma once
// The daily-mission reset, shared by the log-in upkeep and the per-second refresh.

class SC_UserInfo;

/// Common.DailyMissionResetTime := 00:00:00 of the next server day; every daily mission gets Count
/// 0 and GetReward false (achievements stay). Nothing for what the account lacks (no Common, no
/// missions). Marks nothing: the caller marks a6_Mission.
void ResetDailyMissions(SC_UserInfo& account);
