#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace services {

/// One request as a transport carries it.
struct BackendWireRequest {
    /// The service route, e.g. "/Client/ExecuteFunction".
    std::string route;
    /// The JSON body text.
    std::string body;
    /// The session token of the log-in; empty before it.
    std::string sessionToken;
    /// The caller's wall clock (UTC milliseconds) at the call, for an in-process service.
    std::int64_t nowMillis = 0;
};

/// What came back, before it is read as a reply.
struct BackendWireReply {
    /// False when no answer arrived (no connection, time-out, service not available).
    bool answered = false;
    /// HTTP status of the answer.
    int status = 0;
    /// The answer's JSON body text.
    std::string body;
    /// Why no answer arrived.
    std::string failure;
};

/// Carries requests to the back-end service. send() is called one request at a time, on the
/// client's worker thread or on a thread that waits for the worker (see Backend::waitForTransport).
class BackendTransport {
public:
    virtual ~BackendTransport() = default;
    /// Called once on the worker thread before the first request, so that a slow set-up (a database
    /// to create) overlaps the game's own start-up instead of holding up the first answer.
    virtual void prepare() {}
    /// Sends one request and waits for its answer.
    virtual BackendWireReply send(const BackendWireRequest& request) = 0;
};

}  // namespace services
