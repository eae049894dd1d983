#pragma once

#include <cstdint>

#include "server/ServiceConfig.h"
#include "server/StorageTransaction.h"

namespace server {

/// The weekly duel season.
struct DuelSeason {
    /// Version of the "WeeklyPvP" board; rises at every weekly reset. [>= 1]
    std::int64_t version = 1;
    /// The next weekly reset, UTC milliseconds.
    std::int64_t nextResetMillis = 0;
};

/// The season-pass season.
struct PassSeason {
    /// Season number. [>= 1]
    std::int64_t season = 1;
    /// End of the season, UTC milliseconds.
    std::int64_t endMillis = 0;
};

/// The duel week and the season pass, kept in the service's state and brought up to date lazily by
/// the first call after a boundary passed (inside that call's transaction).
///
/// At a weekly reset every player with a "WeeklyPvP" value in the ending version gets the document
/// members NewPvPPoint = that final value, NewPvPRank = the final place (position + 1, ties in
/// board order) and PvPRewardDisplay = true; the version then rises by one per reset boundary passed.
class Seasons {
public:
    /// The duel board's statistic name.
    static constexpr const char* WeeklyBoard = "WeeklyPvP";

    explicit Seasons(const ServiceConfig& config) : config_(config) {}

    /// The duel season at `nowMillis`, after any reset that fell due.
    DuelSeason duel(StorageTransaction& tx, std::int64_t nowMillis) const;
    /// The season-pass season at `nowMillis`, rolled forward by whole seasons when its end passed.
    PassSeason pass(StorageTransaction& tx, std::int64_t nowMillis) const;
    /// Ends the duel week now (an operator's roll-over): settles it and raises the version by one;
    /// the scheduled reset stays where it is.
    DuelSeason rollOver(StorageTransaction& tx, std::int64_t nowMillis) const;
    /// Sets the season-pass season. [Limit: season >= 1]
    void setPass(StorageTransaction& tx, const PassSeason& season) const;

private:
    void settle(StorageTransaction& tx, std::int64_t version, std::int64_t nowMillis) const;

    ServiceConfig config_;
};

}  // namespace server
