#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/OutsideCouponService.h"
#include "server/StorageTransaction.h"

namespace server {

/// The server-side function "Use_Coupon" in two steps, so that the outside service is asked without
/// holding a transaction: own() answers from the service's own coupon table, and for a code it does
/// not know settleOutside() takes the outside service's answer. Either grants a code at most once per
/// player (checked and recorded in the step's transaction) and only rewards the game can grant.
///
/// Reply: {"error": "0", "Rewards": JSON text of {"Rewards": [{Reward, RewardAmount}, ...]}} when
/// accepted, else {"error": "1" unknown, "2" already used by this player, "3" use limit reached,
/// "4" refused by the outside service, "5" outside service unreachable or unreadable, "6" nothing
/// grantable; "error_msg": the text for the player}.
class CouponRedemption {
public:
    using Json = nlohmann::ordered_json;

    /// Longest code in bytes; longer ones are unknown.
    static constexpr size_t MaxCodeBytes = 128;

    /// The "Coupon" text of the function's argument; ArgumentError when there is none.
    static std::string code(const Json& argument);
    /// The reply when the own table decides; none when the outside service must be asked
    /// (`outsideAvailable`, a code the own table does not hold and this player has not redeemed there).
    static std::optional<Json> own(StorageTransaction& tx, const std::string& code, const std::string& playerId,
                                   std::int64_t nowMillis, bool outsideAvailable);
    /// The reply to the outside service's `answer`; records the grant when accepted. `log` gets a line
    /// per failure or refused reward entry.
    static Json settleOutside(StorageTransaction& tx, const std::string& code, const std::string& playerId,
                              const OutsideCouponAnswer& answer, std::int64_t nowMillis, std::string& log);
};

}  // namespace server
