#pragma once
// One draw counter of the Common section (weapon, symbol, hero or relic draws).

#include "engine/core/DateTime.h"

/// A draw counter; SC_Common.list_Drawlots holds one per eShopDrawlots value.
class SC_Drawlots {
public:
    /// When this kind's free advert draw is available again (server time).
    engine::DateTime ADTime;
    /// Draw tickets of this kind held.
    int DrawlotsTicket = 0;
    /// Draws counted toward the bonus draw.
    int DrawlotsCount = 0;
    /// Which draw-bonus row is next (the row's Index, from 1).
    int DrawlotsBounsIndex = 0;
};
