#pragma once
// One daily mission of the live account.

/// A daily mission's state for today.
class SC_DailyMission {
public:
    /// The daily-mission table row.
    int ID = 0;
    /// Progress today.
    int Count = 0;
    /// Today's reward has been taken.
    bool GetReward = false;

    /// Count += _add. Marks nothing.
    void Add_Count(int _add) { Count += _add; }
    /// GetReward := _GetReward. Marks nothing.
    void Set_GetReward(bool _GetReward) { GetReward = _GetReward; }
};
