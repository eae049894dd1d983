#pragma once
// Counting game events toward the live account's daily missions and achievements, the questions
// whether a reward is claimable, and the start of the next server day.

#include "data/ePurpose.h"
#include "engine/core/DateTime.h"

/// Mission bookkeeping on the live account (all static; main thread only). Counting never marks a
/// section: callers that want the counts saved mark a6_Mission themselves.
class MissionBookkeeping {
public:
    MissionBookkeeping() = delete;

    /// Adds `_addcount` to the daily record whose ID is that of the purpose's first daily row, and
    /// shows the HUD's mission badge when the new Count reaches the row's Count while the reward is
    /// not taken. Nothing without the row, the record, the missions section or the account.
    static void Set_MyDailyMissionServerData(ePurpose _p, int _addcount);
    /// Adds `_addcount` to the purpose's first achievement record; shows the mission badge when the
    /// row of the next step (Step + 1, taken before counting) exists, the new Count reaches it and
    /// Step is not the purpose's last step. Nothing without the record.
    static void Set_MyAchievementServerData(ePurpose _p, int _addcount);
    /// The Count of the purpose's first achievement record; 0 without one.
    static double Get_MyAchievemnetCount(ePurpose _p);
    /// True when some daily mission's reward can be taken: for a daily row, the first account record
    /// with the row's ID has not taken its reward and has reached the row's Count. Records and rows
    /// are paired by ID, so table order and record order need not agree; a row without a record and a
    /// record without a row count for nothing. False without an account, missions or table.
    static bool CanGetDailyMission();
    /// True when some achievement record, in order, has a row for its next step whose Count it has
    /// reached, and a step left to claim. False without an account, missions or table.
    static bool CanGetAchievement();
    /// Midnight (00:00:00) of the day after the server clock's current day; at exactly midnight, the
    /// following midnight.
    static engine::DateTime Get_NextDay();

private:
    /// Activates badge 0 of the HUD's badge objects; nothing outside the in-game scene.
    static void ShowMissionBadge();
};
