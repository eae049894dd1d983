#pragma once
// The relic-stat look-up that hero stats, costs and rewards everywhere read.

#include "data/eRelic.h"

/// A relic's current effect for one side of a duel.
class RelicStat {
public:
    /// The relic's current effect value for the player (bEnemy false) or the duel opponent; 0 when
    /// that side's account or its relic collection is absent, or the table has no row for the relic.
    static double Get_RelicStat(bool bEnemy, eRelic _relic);
};
