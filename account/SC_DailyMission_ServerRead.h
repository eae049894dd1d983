#pragma once
// The wire form of a daily mission.

/// A daily mission of the account document.
class SC_DailyMission_ServerRead {
public:
    int ID = 0;
    int Count = 0;
    bool GetReward = false;
};
