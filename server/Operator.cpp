/*
 * Runs one operator command, given as words, inside one storage transaction and returns an exit
 * code with text to print. Dispatch matches the command, action and word count, then checks the
 * arguments and calls the transaction. Refusals are thrown, and a usage result is turned into a
 * throw as well, so an unsuccessful command leaves the transaction by exception and not by a
 * normal return. Exit code 0 means done, 1 refused or failed, 2 wrong usage.
 */
#include "server/Operator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "server/CouponRewards.h"
#include "server/JsonArgs.h"
#include "server/WireTime.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// Carries a message meant for the operator as it stands; run prints it without the "failed: "
// prefix that other exceptions get.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes the text if stoll reads it to the end and the result lies within low and high. For 12x it
// stops after 2 of 3 characters, so that is refused. Empty text and numbers beyond 64 bits make
// stoll throw, which becomes used = 0 and the same refusal.
std::int64_t wholeNumber(const std::string& text, std::int64_t low, std::int64_t high, const char* what)
{
    size_t used = 0;
    std::int64_t value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < low || value > high) {
        throw Refused(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high));
    }
    return value;
}

// Rewards as the coupon functions hand them out: a list of {Reward, RewardAmount}.
std::string checkedRewards(const std::string& text)
{
    // Parsing without exceptions gives a discarded value for malformed text, which is not an
    // array, so bad JSON gets the same refusal as a wrong list size.
    const Json rewards = Json::parse(text, nullptr, false);
    if (!rewards.is_array() || rewards.empty() || rewards.size() > 50) {
        throw Refused("rewards must be a JSON list of 1 to 50 {\"Reward\", \"RewardAmount\"} objects");
    }
    for (const Json& reward : rewards) {
        const Json* name = JsonArgs::find(reward, "Reward");
        const Json* amount = JsonArgs::find(reward, "RewardAmount");
        // The order matters: the null and type tests must come before the name is read as a
        // string, and the null test before the amount is dereferenced.
        if (name == nullptr || !name->is_string() || !CouponRewards::grantable(name->get_ref<const std::string&>()) ||
            amount == nullptr || !CouponRewards::validAmount(*amount)) {
            throw Refused("each reward needs a Reward the game grants without an id and a RewardAmount of 0 or more");
        }
    }
    // The parsed list is written back compact, so the operator's spacing is not stored, while
    // member order and extra members are kept.
    return rewards.dump();
}

}  // namespace

// This text must be kept in step with the branches of dispatch.
std::string Operator::usage()
{
    return "commands:\n"
           "  status\n"
           "  title list | title get KEY | title set KEY JSON | title remove KEY\n"
           "  chatban set PLAYER [VALUE] | chatban clear PLAYER\n"
           "  mail add PLAYER REWARD AMOUNT MSG MSG_EN\n"
           "  coupon add CODE LIMIT REWARDS_JSON [--outside] [--benefit TEXT] | coupon show CODE\n"
           "  season show | season set NUMBER END_TIME (e.g. 2025-01-31T00:00:00Z)\n"
           "  weekly show | weekly rollover\n";
}

OperatorResult Operator::run(const std::vector<std::string>& words, std::int64_t nowMillis)
{
    OperatorResult result;
    try {
        storage_.transact([&](StorageTransaction& tx) {
            result = dispatch(tx, words, nowMillis);
            // A usage result comes back as a normal return, so it is thrown here to get out of the
            // transaction the same way as a refusal.
            if (result.exitCode != 0) {
                throw Refused(result.output);
            }
        });
    } catch (const Refused& refused) {
        // When dispatch itself throws, result was not assigned and its 0 becomes 1; a usage result
        // was assigned before the throw and keeps its 2.
        if (result.exitCode == 0) {
            result.exitCode = 1;
        }
        result.output = refused.what();
    } catch (const std::exception& error) {
        // Overwrites a success that dispatch may already have reported, for instance when the
        // transaction fails after the callback returned.
        result.exitCode = 1;
        result.output = std::string("failed: ") + error.what();
    }
    if (!result.output.empty() && result.output.back() != '\n') {
        result.output += '\n';
    }
    return result;
}

OperatorResult Operator::dispatch(StorageTransaction& tx, const std::vector<std::string>& words,
                                  std::int64_t nowMillis)
{
    // Missing words read as empty, so the command can be compared before the count is checked;
    // direct uses of words[i] below rely on the count test of their branch.
    const auto arg = [&](size_t i) { return i < words.size() ? words[i] : std::string(); };
    const std::string command = arg(0);
    const std::string action = arg(1);
    const size_t count = words.size();
    const OperatorResult wrong{2, usage()};

    if (command == "status" && count == 1) {
        return {0, "players " + std::to_string(tx.playerCount()) + ", documents " + std::to_string(tx.documentCount()) +
                       ", database " + std::to_string(storage_.sizeBytes()) + " bytes"};
    }
    if (command == "title") {
        if (action == "list" && count == 2) {
            std::string out;
            for (const auto& [key, value] : tx.titleData()) {
                out += key + " = " + value + "\n";
            }
            return {0, out};
        }
        if (action == "get" && count == 3) {
            for (const auto& [key, value] : tx.titleData()) {
                if (key == words[2]) {
                    return {0, value};
                }
            }
            throw Refused("no title data under that key");
        }
        if (action == "set" && count == 4) {
            // A bare number or string is valid JSON text too; the value is stored as typed, not
            // rewritten.
            if (words[2].empty() || Json::parse(words[3], nullptr, false).is_discarded()) {
                throw Refused("title data needs a key and a JSON text value");
            }
            tx.putTitleData(words[2], words[3]);
            return {0, "title data " + words[2] + " set"};
        }
        if (action == "remove" && count == 3) {
            if (!tx.removeTitleData(words[2])) {
                throw Refused("no title data under that key");
            }
            return {0, "title data " + words[2] + " removed"};
        }
        return wrong;
    }
    if (command == "chatban") {
        if (action == "set" && (count == 3 || count == 4)) {
            const std::string value = count == 4 ? words[3] : "true";
            if (!tx.setChatBan(words[2], value)) {
                throw Refused("no such player");
            }
            return {0, "chat ban set for " + words[2]};
        }
        if (action == "clear" && count == 3) {
            if (!tx.setChatBan(words[2], std::nullopt)) {
                throw Refused("no such player");
            }
            return {0, "chat ban cleared for " + words[2]};
        }
        return wrong;
    }
    if (command == "mail" && action == "add" && count == 7) {
        if (!tx.player(words[2])) {
            throw Refused("no such player");
        }
        const std::string& reward = words[3];
        if (reward.empty()) {
            throw Refused("the reward needs a name or an item number");
        }
        // An item number is sent as a number, a name as a text.
        const bool numeric = reward.find_first_not_of("0123456789") == std::string::npos && reward.size() <= 9;
        // Weapon, Symbol, Hero and Relic (17-20) need an item id, which a mail cannot carry.
        static constexpr const char* NeedsId[] = {"Weapon", "Symbol", "Hero", "Relic"};
        // stoi cannot overflow, as a numeric reward has at most 9 digits. A longer run of digits
        // counts as a name and is compared with the list.
        const bool needsId = numeric ? (std::stoi(reward) >= 17 && std::stoi(reward) <= 20)
                                     : std::find(std::begin(NeedsId), std::end(NeedsId), reward) != std::end(NeedsId);
        if (needsId) {
            throw Refused("a mail cannot carry a reward that needs an item id (Weapon, Symbol, Hero, Relic)");
        }
        // The reward is stored as JSON text: 12 stays 12, while a name such as Gold gets quotes
        // and any needed escapes.
        const std::string rewardJson = numeric ? reward : Json(reward).dump();
        const std::int64_t amount = wholeNumber(words[4], 0, INT64_MAX, "amount");
        const std::int64_t seq = tx.insertMail(words[2], rewardJson, amount, words[5], words[6], nowMillis);
        return {0, "mail " + std::to_string(seq) + " waits for " + words[2]};
    }
    if (command == "coupon") {
        if (action == "add" && count >= 5) {
            CouponRecord coupon;
            coupon.code = words[2];
            coupon.kind = "backend";
            if (coupon.code.empty() || coupon.code.size() > 128) {
                throw Refused("the code must be 1 to 128 bytes");
            }
            coupon.useLimit = wholeNumber(words[3], 1, INT32_MAX, "limit");
            coupon.rewardsJson = checkedRewards(words[4]);
            // Options may come in either order. --benefit takes the following word whatever it is,
            // by moving i on; as the last word it leads to the usage reply, before the coupon is
            // inserted.
            for (size_t i = 5; i < count; ++i) {
                if (words[i] == "--outside") {
                    coupon.kind = "outside";
                } else if (words[i] == "--benefit" && i + 1 < count) {
                    coupon.benefit = words[++i];
                } else {
                    return wrong;
                }
            }
            if (!tx.insertCoupon(coupon, nowMillis)) {
                throw Refused("that code exists already");
            }
            return {0, "coupon " + coupon.code + " added (" + coupon.kind + ")"};
        }
        if (action == "show" && count == 3) {
            const auto coupon = tx.coupon(words[2]);
            if (!coupon) {
                throw Refused("no such coupon");
            }
            return {0, coupon->code + " (" + coupon->kind + "): used " + std::to_string(coupon->uses) + " of " +
                           std::to_string(coupon->useLimit) + ", rewards " + coupon->rewardsJson};
        }
        return wrong;
    }
    if (command == "season") {
        if (action == "show" && count == 2) {
            const PassSeason pass = seasons_.pass(tx, nowMillis);
            return {0, "season pass " + std::to_string(pass.season) + " ends " + WireTime::format(pass.endMillis)};
        }
        if (action == "set" && count == 4) {
            PassSeason pass;
            pass.season = wholeNumber(words[2], 1, INT32_MAX, "season");
            const auto end = WireTime::parse(words[3]);
            if (!end) {
                throw Refused("the end must be a time like 2025-01-31T00:00:00Z");
            }
            pass.endMillis = *end;
            seasons_.setPass(tx, pass);
            // Formats the parsed time again rather than echoing the word, so the operator sees how
            // the input was understood.
            return {0, "season pass " + std::to_string(pass.season) + " ends " + WireTime::format(pass.endMillis)};
        }
        return wrong;
    }
    if (command == "weekly") {
        if (action == "show" && count == 2) {
            // The WeeklyPvP board takes its version from this same call, so the season shown here
            // is the one that board reports.
            const DuelSeason duel = seasons_.duel(tx, nowMillis);
            return {0, "duel season " + std::to_string(duel.version) + ", next reset " +
                           WireTime::format(duel.nextResetMillis)};
        }
        if (action == "rollover" && count == 2) {
            const DuelSeason duel = seasons_.rollOver(tx, nowMillis);
            return {0, "duel season " + std::to_string(duel.version) + " begins"};
        }
        return wrong;
    }
    // Reached by unknown commands, and by status or mail with a wrong action or word count, since
    // those two have no usage reply inside a branch of their own.
    return wrong;
}

}  // namespace server
