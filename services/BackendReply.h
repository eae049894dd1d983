#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

/// How a back-end call ended.
enum class BackendOutcome {
    Success,           ///< the call's JSON result is in `result`
    ScriptError,       ///< a server-side function reported `error` and `message`
    TransportFailure,  ///< the call did not get through (try later); `report` says why
    Rejected,          ///< the service refused the call for good (bad shape, too large, unknown);
                       ///< the same call would be refused again. `report` says why
};

/// The answer of one back-end call, delivered on the main thread by the frame loop.
struct BackendReply {
    BackendOutcome outcome = BackendOutcome::TransportFailure;
    /// Success: the call's result (for a server-side function, the function's value).
    nlohmann::ordered_json result;
    /// ScriptError: the function's Error text.
    std::string error;
    /// ScriptError: the function's Message text.
    std::string message;
    /// TransportFailure and Rejected: a readable error report (never holds a secret or a token).
    std::string report;

    bool succeeded() const { return outcome == BackendOutcome::Success; }
};

/// Receives a call's answer on the main thread.
using BackendCallback = std::function<void(const BackendReply&)>;

}  // namespace services
