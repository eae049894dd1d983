#pragma once
// The missions section of the live account (section a6_Mission).

#include <vector>

#include "account/SC_Achievement.h"
#include "account/SC_DailyMission.h"

/// Daily missions (one per daily-mission row, in table order) and achievements (one per purpose).
class SC_Mission {
public:
    std::vector<SC_DailyMission> DailyMission;
    std::vector<SC_Achievement> Achievement;
};
