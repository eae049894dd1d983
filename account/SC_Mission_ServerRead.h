#pragma once
// The wire form of the missions section.

#include <vector>

#include "account/SC_Achievement_ServerRead.h"
#include "account/SC_DailyMission_ServerRead.h"

/// The missions section of the account document.
class SC_Mission_ServerRead {
public:
    std::vector<SC_DailyMission_ServerRead> DailyMission;
    std::vector<SC_Achievement_ServerRead> Achievement;
};
