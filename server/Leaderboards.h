#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Seasons.h"
#include "server/StorageTransaction.h"

namespace server {

/// The two statistics and their leaderboards. A board is ordered by value, high first; equal values
/// keep the order in which the players reached them. "WeeklyPvP" starts empty every duel week;
/// "Best Stage" never resets (version 0). Entries: {PlayerId, DisplayName, Position (0-based), StatValue}.
class Leaderboards {
public:
    using Json = nlohmann::ordered_json;

    /// The stage board's statistic name.
    static constexpr const char* StageBoard = "Best Stage";
    /// Most entries one read returns.
    static constexpr std::int64_t MaxResults = 100;

    explicit Leaderboards(const Seasons& seasons) : seasons_(seasons) {}

    /// Largest change of "WeeklyPvP" one duel can make (a win adds 25 to 75, a loss takes 25 to 75).
    static constexpr std::int64_t MaxDuelStep = 75;
    /// The duel points the game shows and counts from while the board holds none (or 0) for a player.
    static constexpr std::int64_t StartDuelPoints = 1000;

    /// Posts one value for a player. Throws ArgumentError for an unknown statistic, for a negative
    /// value, for a "WeeklyPvP" value more than MaxDuelStep away from the stored one (from
    /// StartDuelPoints while none or 0 is stored), and for a "Best Stage" value above the player's
    /// stored Common maxima unless it is the very next stage point (the game posts a new best just
    /// before the Common save that carries it).
    Json update(StorageTransaction& tx, const std::string& playerId, const std::string& statistic, std::int32_t value,
                std::int64_t nowMillis) const;
    /// At most `count` entries from the 0-based `start`, with the board's Version and NextReset. Board
    /// replies are written as compact JSON text at once: a hundred entries built as a document first
    /// would cost most of the call.
    std::string page(StorageTransaction& tx, const std::string& statistic, std::int64_t start, std::int64_t count,
              std::int64_t nowMillis) const;
    /// At most `count` entries around a player: centred on it, filled from below at the top and from
    /// above at the bottom. A player without a value this version shows after everyone with 0.
    std::string around(StorageTransaction& tx, const std::string& statistic, const std::string& playerId,
                       std::int64_t count, std::int64_t nowMillis) const;

    /// Whether a "Best Stage" value fits the player's stored Common maxima (MaxRepeat x 100,000,000 +
    /// MaxChapter x 10,000 + MaxStage; repeat, map and stage 1 before any Common is stored) or is one
    /// of the three next points (next stage, next map's stage 1, next repeat's map 1 stage 1).
    static bool stageAllowed(StorageTransaction& tx, const std::string& playerId, std::int64_t value);

private:
    /// The board's current version and next reset (-1: never); throws for an unknown statistic.
    std::pair<std::int64_t, std::int64_t> board(StorageTransaction& tx, const std::string& statistic,
                                                std::int64_t nowMillis) const;
    /// Closes the entries' text `out` (from "[") into the reply {Leaderboard, Version, NextReset}.
    static std::string reply(std::string out, std::int64_t version, std::int64_t nextReset);

    const Seasons& seasons_;
};

}  // namespace server
