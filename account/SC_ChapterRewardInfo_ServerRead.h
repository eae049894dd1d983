#pragma once
// The wire form of a chapter reward taken.

/// A chapter reward of the account document; GetReward is always written and read as true.
class SC_ChapterRewardInfo_ServerRead {
public:
    int Repeat = 0;
    int Chapter = 0;
    int Stage = 0;
    bool GetReward = false;
};
