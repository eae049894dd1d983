/*
 * Redeems a coupon code in up to two steps. own() decides everything that storage can answer and
 * returns no value when the outside service has to be asked; settleOutside() then turns that
 * service's answer into a reply. Both steps end in grant(), which records the grant and builds the
 * success reply. Refusals are replies with an error number and a message.
 */
#include "server/CouponRedemption.h"

#include "server/CouponRewards.h"
#include "server/JsonArgs.h"
#include "server/ServiceErrors.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// These texts are stored with each grant and compared on lookup, so changing one would no longer
// match existing records.
constexpr const char* OwnSource = "backend";
constexpr const char* OutsideSource = "outside";

Json refusal(const char* error, const std::string& message)
{
    return {{"error", error}, {"error_msg", message}};
}

Json unknown() { return refusal("1", "존재하지 않는 쿠폰입니다."); }
Json alreadyUsed() { return refusal("2", "이미 사용한 쿠폰입니다."); }
Json nothingGrantable() { return refusal("6", "지급할 수 있는 보상이 없는 쿠폰입니다."); }

Json grant(StorageTransaction& tx, const std::string& playerId, const std::string& code, const char* source,
           const Json& rewards, std::int64_t nowMillis)
{
    tx.recordCouponGrant(playerId, {code, source, rewards.dump(), nowMillis});
    // The reply carries the rewards as JSON text inside JSON, a string holding {"Rewards": ...},
    // whereas the record keeps the bare rewards.
    const Json wrapped = {{"Rewards", rewards}};
    return {{"error", "0"}, {"Rewards", wrapped.dump()}};
}

}  // namespace

std::string CouponRedemption::code(const Json& argument)
{
    const Json* value = argument.is_object() ? JsonArgs::find(argument, "Coupon") : nullptr;
    if (value == nullptr || !value->is_string()) {
        throw ArgumentError("Coupon must be a text");
    }
    return value->get<std::string>();
}

std::optional<Json> CouponRedemption::own(StorageTransaction& tx, const std::string& code, const std::string& playerId,
                                          std::int64_t nowMillis, bool outsideAvailable)
{
    // Such a code is answered without a storage lookup; the limit counts bytes, not characters.
    if (code.empty() || code.size() > MaxCodeBytes) {
        return unknown();
    }
    const auto coupon = tx.coupon(code);
    if (!coupon || coupon->kind != OwnSource) {
        if (!outsideAvailable) {
            return unknown();
        }
        // A repeat by the same player is refused here, which spares a call to the outside service.
        if (tx.couponGrant(OutsideSource, code, playerId)) {
            return alreadyUsed();
        }
        return std::nullopt;
    }
    // Checked before the limit, so the player who took the last use is told "already used" and not
    // "used up".
    if (tx.couponUsedBy(code, playerId)) {
        return alreadyUsed();
    }
    // With a limit of 100, a count of 99 still passes and 100 is refused.
    if (coupon->uses >= coupon->useLimit) {
        return refusal("3", "쿠폰 사용 횟수가 모두 소진되었습니다.");
    }
    const Json rewards = CouponRewards::accepted(Json::parse(coupon->rewardsJson, nullptr, false), "Reward",
                                                 "RewardAmount", nullptr);
    if (rewards.empty()) {
        return nothingGrantable();
    }
    // Recorded only once there is something to grant, so a coupon without usable rewards costs no
    // use.
    tx.recordCouponUse(code, playerId, nowMillis);
    return grant(tx, playerId, code, OwnSource, rewards, nowMillis);
}

Json CouponRedemption::settleOutside(StorageTransaction& tx, const std::string& code, const std::string& playerId,
                                     const OutsideCouponAnswer& answer, std::int64_t nowMillis, std::string& log)
{
    switch (answer.outcome) {
    case OutsideCouponAnswer::Outcome::Failed:
        // A failed or refused answer records nothing, so the player can try the code again.
        log += "outside coupon service: " + answer.message + "\n";
        return refusal("5", "쿠폰 서비스에 연결할 수 없습니다.\n잠시 후 다시 시도해주세요.");
    case OutsideCouponAnswer::Outcome::Refused:
        return refusal("4", answer.message.empty() ? std::string("사용할 수 없는 쿠폰입니다.") : answer.message);
    case OutsideCouponAnswer::Outcome::Accepted:
        break;
    }
    // A second request of the same player may have been answered while this one waited.
    if (tx.couponGrant(OutsideSource, code, playerId)) {
        return alreadyUsed();
    }
    const Json rewards = CouponRewards::accepted(answer.items, "item_code", "item_count", &log);
    if (rewards.empty()) {
        return nothingGrantable();
    }
    return grant(tx, playerId, code, OutsideSource, rewards, nowMillis);
}

}  // namespace server
