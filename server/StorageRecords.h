#pragma once
// Plain records the storage hands to the service logic.

#include <cstdint>
#include <optional>
#include <string>

namespace server {

/// A player and its credential's one-way forms (never the credential itself).
struct PlayerRecord {
    std::string id;
    /// Keyed hash of the credential, for finding the player.
    std::string credentialLookup;
    /// Per-player salt and salted slow hash of the credential, for checking it.
    std::string credentialSalt;
    std::string credentialHash;
    std::int64_t createdMillis = 0;
    /// Previous log-in; none before the first one ended.
    std::optional<std::int64_t> lastLoginMillis;
    /// Empty until the player sets one.
    std::string displayName;
    /// The "ChatBan" read-only entry's value; none when not banned.
    std::optional<std::string> chatBan;
};

/// A live session: its player and when it ends.
struct SessionRecord {
    std::string playerId;
    std::int64_t expiresMillis = 0;
};

/// One stored member of a player's document (the value as JSON text).
struct MemberRecord {
    std::string name;
    std::string value;
    /// The client's revision of the last save that carried one.
    std::optional<std::int64_t> revision;
};

/// One leaderboard row.
struct StatRecord {
    std::string playerId;
    std::string displayName;
    std::int32_t value = 0;
    /// Order among equal values: lower reached the value first.
    std::int64_t seq = 0;
};

/// One mail waiting for the player's next mail read.
struct MailRecord {
    std::int64_t seq = 0;
    /// The reward as JSON text (a name or a number).
    std::string rewardJson;
    std::int64_t amount = 0;
    std::string msg;
    std::string msgEn;
};

/// A coupon code made by an operator.
struct CouponRecord {
    std::string code;
    /// "backend" (the server-side coupon function) or "outside" (the outside coupon route).
    std::string kind;
    /// JSON text of the reward list [{Reward, RewardAmount}, ...].
    std::string rewardsJson;
    /// Text for the outside route's "benefit".
    std::string benefit;
    std::int64_t useLimit = 0;
    std::int64_t uses = 0;
};

/// What one player got from one coupon code.
struct CouponGrant {
    std::string code;
    /// "backend" (the service's own coupon table) or "outside" (the outside coupon service).
    std::string source;
    /// JSON text of the granted list [{Reward, RewardAmount}, ...].
    std::string rewardsJson;
    std::int64_t usedMillis = 0;
};

}  // namespace server
