#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

/// What a coupon may grant: the item names the game grants without an item id, with a finite amount
/// of 0 or more. Entries of any other form are refused, never passed on to the game.
class CouponRewards {
public:
    using Json = nlohmann::ordered_json;

    /// Whether the game grants an item of this name without an id (currencies, tickets, stones,
    /// boxes, passes, buffs). Case-sensitive, as the game reads names.
    static bool grantable(std::string_view name);
    /// Whether `amount` is a JSON number, finite and 0 or more.
    static bool validAmount(const Json& amount);
    /// The acceptable entries of `list` as [{"Reward", "RewardAmount"}], in order; `nameKey` and
    /// `amountKey` name the members of an entry. `refused` (may be null) gets one line per entry left out.
    static Json accepted(const Json& list, const char* nameKey, const char* amountKey, std::string* refused);
};

}  // namespace server
