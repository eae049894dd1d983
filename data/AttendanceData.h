#pragma once
// One attendance day (a row of Table_Attendance).

#include <cstdint>
#include <string>

#include "data/eItem.h"

/// The reward of one attendance step.
struct AttendanceData {
    /// Kind of the day's reward.
    eItem Goods = eItem::None;
    /// The reward's identifier where the kind needs one (a weapon, symbol or relic name, a hero's model
    /// name); empty otherwise.
    std::string ID;
    /// The attendance step this row pays, from 1.
    int Day = 0;
    /// Amount of the reward.
    std::uint64_t Amount = 0;
};
