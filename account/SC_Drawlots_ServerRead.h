#pragma once
// The wire form of a draw counter.

#include "engine/core/DateTime.h"

/// A draw counter of the account document.
class SC_Drawlots_ServerRead {
public:
    engine::DateTime ADTime;
    int DrawlotsTicket = 0;
    int DrawlotsCount = 0;
    int DrawlotsBounsIndex = 0;
};
