#pragma once
// One step of the season pass (a row of Table_SeasonPass).

#include "data/eItem.h"

/// A pass step with the rewards of its three tracks and the point top-ups while standing on it.
struct SeasonPassTableData {
    /// The step, from 0.
    int Step = 0;
    /// Points needed to pass the step.
    int Point = 0;
    int FreeRewardCount = 0;
    int GoldRewardCount = 0;
    int StarRewardCount = 0;
    /// Points the diamond top-up grants on this step.
    int ChargePointDia = 0;
    /// Points the advert top-up grants on this step.
    int ChargePointAD = 0;
    eItem FreeRewardType = eItem::None;
    eItem GoldRewardType = eItem::None;
    eItem StarRewardType = eItem::None;
};
