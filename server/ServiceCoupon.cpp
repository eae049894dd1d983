// Service: the server-side function "Use_Coupon", which may ask the outside coupon service and so
// runs in two transactions with the outside call between them.

#include "server/CouponRedemption.h"
#include "server/JsonArgs.h"
#include "server/Service.h"
#include "server/ServiceErrors.h"

namespace server {

Service::Json Service::useCoupon(const Json& body, const std::string& token, std::int64_t now)
{
    JsonArgs::flag(body, "RecordEvent", true);
    const Json* argument = JsonArgs::find(body, "FunctionParameter");
    std::string playerId;
    std::string code;
    std::optional<Json> reply;
    // The token is checked and hashed before the first transaction opens, so a malformed one is
    // refused without waiting for the storage.
    const Caller who = caller(token, now);
    storage_.transact([&](StorageTransaction& tx) {
        playerId = authenticate(tx, who, now);
        try {
            // Runs after authenticate(), so a bad session is refused before a bad argument is
            // reported. An absent FunctionParameter is passed on as JSON null.
            code = CouponRedemption::code(argument != nullptr ? *argument : Json());
        } catch (const ArgumentError& error) {
            throw ScriptError("InvalidArgument", error.what());
        }
        reply = CouponRedemption::own(tx, code, playerId, now, outsideCoupons_.configured());
    });
    // Still empty when own() gave no final answer; the first transaction has ended by now, so the
    // wait for the outside service holds none open.
    if (!reply) {
        const OutsideCouponAnswer answer = outsideCoupons_.use(code, playerId);
        std::string log;
        storage_.transact([&](StorageTransaction& tx) {
            log.clear();
            reply = CouponRedemption::settleOutside(tx, code, playerId, answer, now, log);
        });
        // Logged only once the second transaction has returned, so a settlement that throws leaves
        // no line.
        if (log_ && !log.empty()) {
            log_("Use_Coupon of player " + playerId + ":\n" + log);
        }
    }
    return {{"FunctionName", "Use_Coupon"}, {"FunctionResult", *reply}};
}

}  // namespace server
