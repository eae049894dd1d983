/*
 * Sends each request as one HTTP POST through a client that is created on the first send and then
 * reused. Any HTTP response counts as answered, error statuses included, and its status and body
 * are passed on unread. Only a missing response fills in the failure text.
 */
#include "services/BackendHttpTransport.h"

#include <httplib.h>

namespace services {

BackendHttpTransport::BackendHttpTransport(std::string baseUrl, int timeoutSeconds)
    : baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds < 1 ? 1 : timeoutSeconds)
{
}

BackendHttpTransport::~BackendHttpTransport() = default;

BackendWireReply BackendHttpTransport::send(const BackendWireRequest& request)
{
    BackendWireReply reply;
    if (!client_) {
        client_ = std::make_unique<httplib::Client>(baseUrl_);
        if (!client_->is_valid()) {
            // Dropping the unusable client keeps client_ null, so the next send comes back to this
            // check instead of posting through it.
            client_.reset();
            reply.failure = "the back-end address " + baseUrl_ + " is not usable";
            return reply;
        }
        // Each limit applies to its own phase, so a whole call can take longer than
        // timeoutSeconds_.
        client_->set_connection_timeout(timeoutSeconds_, 0);
        client_->set_read_timeout(timeoutSeconds_, 0);
        client_->set_write_timeout(timeoutSeconds_, 0);
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);
    }
    httplib::Headers headers;
    // Before log-in there is no token, and the header is left out rather than sent empty.
    if (!request.sessionToken.empty()) {
        headers.emplace("X-Session-Token", request.sessionToken);
    }
    const httplib::Result result = client_->Post(request.route, headers, request.body, "application/json");
    if (!result) {
        reply.failure = "no answer from the back-end at " + baseUrl_ + request.route + " (" +
                        httplib::to_string(result.error()) + ")";
        return reply;
    }
    reply.answered = true;
    reply.status = result->status;
    reply.body = result->body;
    return reply;
}

}  // namespace services
