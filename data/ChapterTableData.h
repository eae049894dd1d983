#pragma once
// One five-stage section of a main-road map (a row of Table_Chapter).

#include <string>

#include "data/eItem.h"

/// A chapter section with its rewards per repeat. Reward n (1 to 3) pays on repeat n, reward 4 on every
/// other repeat.
class ChapterTableData {
public:
    /// One section reward.
    struct Reward {
        eItem Type = eItem::None;
        int Amount = 0;
    };

    /// Stages in one section.
    static constexpr int StagesPerSection = 5;

    /// The map of the main road, 1 to 5.
    int Chapter = 0;
    /// The last stage of the section (5, 10 or 15).
    int StageMax = 0;
    int RewardAmount1 = 0;
    int RewardAmount2 = 0;
    int RewardAmount3 = 0;
    int RewardAmount4 = 0;
    /// Kept; the chapter screen shows section names of its own.
    std::string Name;
    /// Sprite name of the section's card.
    std::string Icon;
    eItem RewardType1 = eItem::None;
    eItem RewardType2 = eItem::None;
    eItem RewardType3 = eItem::None;
    eItem RewardType4 = eItem::None;

    /// The first stage of the section: StageMax - 4.
    int Get_FirstStage() const { return StageMax - (StagesPerSection - 1); }
    /// The section's reward on repeat `_repeat`: reward 1, 2 or 3 for repeats 1 to 3, reward 4 for any other.
    Reward Get_RepeatReward(int _repeat) const;
};
