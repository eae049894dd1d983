#pragma once
// Questions about the live account's daily missions, and the start of the next server day.

#include "engine/core/DateTime.h"

/// Mission look-ups on the live account (all static; main thread only).
class MissionBookkeeping {
public:
    MissionBookkeeping() = delete;

    /// True when some daily mission's reward can be taken: for a daily row, the first account record
    /// with the row's ID has not taken its reward and has reached the row's Count. Records and rows
    /// are paired by ID, so table order and record order need not agree; a row without a record and a
    /// record without a row count for nothing. False without an account, missions or table.
    static bool CanGetDailyMission();
    /// Midnight (00:00:00) of the day after the server clock's current day; at exactly midnight, the
    /// following midnight.
    static engine::DateTime Get_NextDay();
};
