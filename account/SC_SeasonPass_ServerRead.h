#pragma once
// The wire form of the season pass.

#include "engine/core/DateTime.h"

/// The season pass of the account document. ServerSeason is written as 0 and SeasonEndTime as the
/// zero date: both come from the back-end's season data at log-in.
class SC_SeasonPass_ServerRead {
public:
    bool BuyGold = false;
    bool BuyStar = false;
    int Season = 0;
    int Step = 0;
    int Point = 0;
    int FreeStep = 0;
    int GoldStep = 0;
    int StarStep = 0;
    engine::DateTime Time_ChargeDiamond;
    engine::DateTime Time_ChargeAD;
    int ServerSeason = 0;
    engine::DateTime SeasonEndTime;
};
