#pragma once
// A request to the service and its answer, independent of how they travel (HTTP or in-process).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace server {

/// One call of the service.
struct ServiceRequest {
    /// The route, e.g. "/Client/ExecuteFunction".
    std::string route;
    /// The JSON body text (empty counts as {}).
    std::string body;
    /// The session token from the log-in; empty when none.
    std::string sessionToken;
    /// Query values (the outside coupon route's form).
    std::map<std::string, std::string> query;
    /// The caller's clock in UTC milliseconds (in-process callers); none: the service's own clock.
    std::optional<std::int64_t> nowMillis;
};

/// The service's answer: an HTTP status and a JSON body text.
struct ServiceResponse {
    int status = 200;
    std::string body;
};

}  // namespace server
