#pragma once
// One chapter reward taken (section a11_ChapterRewardInfo).

/// A chapter reward of a repeat, map and stage.
class SC_ChapterRewardInfo {
public:
    int Repeat = 0;
    int Chapter = 0;
    int Stage = 0;
    /// Always true for stored entries.
    bool GetReward = false;
};
