#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/ServiceConfig.h"

namespace server {

/// What the outside coupon service said about one code.
struct OutsideCouponAnswer {
    enum class Outcome {
        Accepted,  ///< result 1: `items` holds its item list as sent
        Refused,   ///< any other result: `message` is the service's error_msg
        Failed,    ///< no reply, an HTTP error or an unreadable reply: `message` says why (for the log)
    };
    Outcome outcome = Outcome::Failed;
    std::string message;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
};

/// The client of the outside coupon service: POST with an empty form body to
/// "<OutsideCouponUrl>/api/UseCoupon.php?key=...&coupon=...&id=..." (values percent-encoded), the key
/// from the settings. Blocking; call it outside any storage transaction. Thread-safe.
class OutsideCouponService {
public:
    /// The path of the use-coupon endpoint below the configured address.
    static constexpr const char* UsePath = "/api/UseCoupon.php";

    explicit OutsideCouponService(const ServiceConfig& config);

    /// Whether an address is configured.
    bool configured() const { return !base_.empty(); }
    /// Redeems `code` for `playerId`; waits at most the configured time-out for each step.
    OutsideCouponAnswer use(const std::string& code, const std::string& playerId) const;

    /// `text` as a query value: every byte but the unreserved ones (letters, digits, "-._~") as %XX.
    static std::string percentEncode(std::string_view text);

private:
    std::string base_;    // scheme://host[:port]
    std::string prefix_;  // path before UsePath, without a trailing "/"
    std::string key_;
    int timeoutSeconds_ = 5;
};

}  // namespace server
