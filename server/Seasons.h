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
/// A weekly reset only closes the week's board by its version (constant time): the version rises by
/// one per reset boundary passed and the ending version is kept as the closed week. Each player is
/// settled from the closed board when its document is next read or written (settle()): a participant
/// gets NewPvPPoint = its final value, NewPvPRank = its final place (position + 1, ties in board
/// order) and PvPRewardDisplay = true; a player absent from the closed week loses any older result.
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
    /// Brings the player's duel result up to the newest closed week, once per week (the mark is kept
    /// in the same transaction, so concurrent first calls settle once). O(log n).
    void settle(StorageTransaction& tx, const std::string& playerId, std::int64_t nowMillis) const;

private:
    /// Closes the current version and opens `next`.
    void close(StorageTransaction& tx, const DuelSeason& ending, const DuelSeason& next) const;

    ServiceConfig config_;
};

}  // namespace server
