#pragma once
// One guide quest (a row of Table_Quest).

#include <string>

#include "data/eItem.h"
#include "data/ePurpose.h"

/// A guide-quest row: ids below 100 are tutorial steps, ids above 100 counted goals.
struct QuestTableData {
    /// The quest's identifier, kept in the account as the current quest.
    int ID = 0;
    /// The count to reach.
    int Count = 0;
    /// Amount of the reward.
    int RewardAmount = 0;
    /// What is counted.
    ePurpose Purpose = ePurpose::MonsterKill;
    /// Kind of the reward.
    eItem RewardType = eItem::None;
    /// The text the tracker shows for a tutorial step, as written (no localisation key).
    std::string Name;
    /// Kept; nothing shows it.
    std::string Info;
};
