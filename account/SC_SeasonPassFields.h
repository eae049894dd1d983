#pragma once
// The season pass's fields. Times are server date-times.

#include "engine/core/DateTime.h"

/// The fields of the season pass, shared by the live section and its wire twin.
struct SC_SeasonPassFields {
    /// The gold pass is bought.
    bool BuyGold = false;
    /// The star pass is bought.
    bool BuyStar = false;
    /// The season this state belongs to.
    int Season = 0;
    /// Pass step reached.
    int Step = 0;
    /// Points toward the next step.
    int Point = 0;
    /// Steps whose free-track reward has been taken.
    int FreeStep = 0;
    /// Steps whose gold-track reward has been taken.
    int GoldStep = 0;
    /// Steps whose star-track reward has been taken.
    int StarStep = 0;
    /// When points can next be charged with diamonds.
    engine::DateTime Time_ChargeDiamond;
    /// When points can next be charged through an advert.
    engine::DateTime Time_ChargeAD;
    /// The back-end's current season number (set at every log-in).
    int ServerSeason = 0;
    /// The current season's end (set at every log-in).
    engine::DateTime SeasonEndTime;
};
