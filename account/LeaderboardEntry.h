#pragma once
// One entry of a back-end leaderboard, as the rankings, profiles and duel matching read it.

#include <string>

/// A leaderboard entry.
struct LeaderboardEntry {
    /// The "|"-joined display name (name|frame|face|level); empty for a player who never set one.
    std::string DisplayName;
    /// The player's back-end id, the key for ServerInfo::Get_OtherPlayerInfo.
    std::string PlayerId;
    /// 0-based rank on the leaderboard.
    int Position = 0;
    /// The posted value.
    int StatValue = 0;
};
