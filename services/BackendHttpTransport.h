#pragma once

#include <memory>
#include <string>

#include "services/BackendTransport.h"

namespace httplib {
class Client;
}

namespace services {

/// The back-end service over HTTP: JSON POSTs to a running server, the session token in the
/// "X-Session-Token" header. The connection is made on the worker thread and kept alive.
class BackendHttpTransport : public BackendTransport {
public:
    /// A transport to `baseUrl` (scheme, host and port, e.g. "http://127.0.0.1:8470") with a
    /// connect and read time-out of `timeoutSeconds`. [Limit: timeout >= 1]
    BackendHttpTransport(std::string baseUrl, int timeoutSeconds);
    ~BackendHttpTransport() override;

    BackendWireReply send(const BackendWireRequest& request) override;

private:
    std::string baseUrl_;
    int timeoutSeconds_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace services
