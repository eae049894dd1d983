#pragma once
// One row of the achievement table or of the daily mission table.

#include <cstdint>

#include "data/eItem.h"
#include "data/ePurpose.h"

/// A mission row. Achievement rows form a ladder of steps per purpose whose Count is a running total;
/// daily rows carry Step -2, which tells the mission card to use its daily look.
struct MissionCommon {
    /// The row's identifier; a daily mission record of the account refers to its row by it.
    int ID = 0;
    /// What is counted.
    ePurpose Purpose = ePurpose::MonsterKill;
    /// The count to reach (for an achievement step: the running total, not an increment).
    int Count = 0;
    /// Kind of the reward.
    eItem RewardType = eItem::None;
    /// Amount of the reward.
    std::uint64_t RewardAmount = 0;
    /// The achievement step, from 1; -2 on every daily mission row.
    int Step = 0;
};
