/*
 * Filters a JSON reward list down to the entries whose item name is in a fixed table and whose
 * amount is a finite number of 0 or more. The list goes through accepted(), which tests each entry
 * with the other two methods and rewrites the ones that pass under fixed keys. No state is kept
 * between calls.
 */
#include "server/CouponRewards.h"

#include <cmath>

namespace server {

namespace {

// The game's item kinds that its reward granting takes with an empty id. Weapon, Symbol, Hero and
// Relic need an id and the rest (None, StarPoint, EventKey2, packages, subscriptions) are not granted.
constexpr std::string_view GrantableNames[] = {
    "Gold", "Diamond", "Volt", "WeaponTicket", "SymbolTicket", "RelicTicket", "HeroTicket", "TimeAttackTicket",
    "TimeAttackTicketBuy", "PvPTicket", "PvPTicketBuy", "GoldVoltAttackTicket", "GoldVoltAttackTicketBuy",
    "WeaponStone", "SymbolStone", "HeroStone",
    "WeaponBox_CBA", "WeaponBox_C", "WeaponBox_B", "WeaponBox_A", "WeaponBox_BAS", "WeaponBox_AS", "WeaponBox_S",
    "WeaponBox_SR", "WeaponBox_R", "SymbolBox_CBA", "SymbolBox_C", "SymbolBox_B", "SymbolBox_A", "SymbolBox_BAS",
    "SymbolBox_AS", "SymbolBox_S", "SymbolBox_SR", "SymbolBox_R", "RelicBox_4", "RelicBox_43", "RelicBox_3",
    "RelicBox_32", "RelicBox_2", "RelicBox_21", "RelicBox_1", "HeroBox_4", "HeroBox_43", "HeroBox_3", "HeroBox_32",
    "HeroBox_2", "HeroBox_21", "HeroBox_1", "WeaponStoneSmall", "WeaponStoneMidium", "WeaponStoneLarge",
    "SymbolStoneSmall", "SymbolStoneMidium", "SymbolStoneLarge", "HeroStoneSmall", "HeroStoneMidium",
    "HeroStoneLarge", "GoldChestSmall", "GoldChestMidium", "GoldChestLarge", "VoltSmall", "VoltMidium", "VoltLarge",
    "Frame", "Heroface", "Resurrection", "GoldPass", "StarPass", "SeasonPassPackage", "EventKey", "UnlimitedBuffs",
    "Buff12h", "Buff1", "Buff2", "Buff3", "Buff4",
};

}  // namespace

bool CouponRewards::grantable(std::string_view name)
{
    for (const std::string_view known : GrantableNames) {
        if (known == name) {
            return true;
        }
    }
    return false;
}

bool CouponRewards::validAmount(const Json& amount)
{
    // Tested first because get<double>() throws on a string such as "5".
    if (!amount.is_number()) {
        return false;
    }
    const double value = amount.get<double>();
    return std::isfinite(value) && value >= 0.0;
}

CouponRewards::Json CouponRewards::accepted(const Json& list, const char* nameKey, const char* amountKey,
                                            std::string* refused)
{
    Json out = Json::array();
    // A value that is not a list gives an empty array, the same result as a list with every entry
    // refused; only the refused text tells them apart.
    if (!list.is_array()) {
        if (refused != nullptr) {
            *refused += "the reward list is not a list\n";
        }
        return out;
    }
    // Order and duplicates are kept: two "Gold" entries stay two. A refused entry is logged as
    // compact JSON, with broken UTF-8 replaced because a strict dump would throw.
    for (const Json& entry : list) {
        // An entry that is not an object gets end() for both members, so the tests below treat it
        // like one with missing members.
        const auto name = entry.is_object() ? entry.find(nameKey) : entry.end();
        const auto amount = entry.is_object() ? entry.find(amountKey) : entry.end();
        // The order of the tests matters: the iterator may be read only once it is known not to be
        // end(), and get_ref throws on a value that is not a string.
        const bool known = name != entry.end() && name->is_string() && grantable(name->get_ref<const std::string&>());
        if (known && amount != entry.end() && validAmount(*amount)) {
            // The amount is stored as a double, so 5 is written out as 5.0.
            out.push_back({{"Reward", *name}, {"RewardAmount", amount->get<double>()}});
        } else if (refused != nullptr) {
            *refused += "refused reward " + entry.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
        }
    }
    return out;
}

}  // namespace server
