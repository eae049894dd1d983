/*
 * Runs back-end requests by calling the server library directly, with no network between.
 * prepare() and send() both go through open(), which builds the storage and then the service over
 * it, once. After that, send() copies each request into a service call and the answer back into a
 * wire reply.
 */
#include "services/BackendEmbeddedTransport.h"

#include "server/Service.h"
#include "server/SqliteStorage.h"

namespace services {

BackendEmbeddedTransport::BackendEmbeddedTransport(std::filesystem::path database, server::ServiceConfig config,
                                                   std::string titleSeed)
    : database_(std::move(database)), config_(std::move(config)), titleSeed_(std::move(titleSeed))
{
}

// Defined here and not in the header, where the storage and service types are only declared and a
// unique_ptr could not delete them.
BackendEmbeddedTransport::~BackendEmbeddedTransport() = default;

bool BackendEmbeddedTransport::open()
{
    if (service_) {
        return true;
    }
    // A failed start is final: later calls report the stored reason and do not try the database
    // again.
    if (!openFailure_.empty()) {
        return false;
    }
    try {
        storage_ = std::make_unique<server::SqliteStorage>(database_);
        service_ = std::make_unique<server::Service>(*storage_, config_, titleSeed_);
        return true;
    } catch (const std::exception& error) {
        // The service holds a reference to the storage, so it goes first.
        service_.reset();
        storage_.reset();
        openFailure_ = std::string("the embedded back-end could not start: ") + error.what();
        return false;
    }
}

BackendWireReply BackendEmbeddedTransport::send(const BackendWireRequest& request)
{
    BackendWireReply reply;
    if (!open()) {
        reply.failure = openFailure_;
        return reply;
    }
    server::ServiceRequest call;
    call.route = request.route;
    call.body = request.body;
    call.sessionToken = request.sessionToken;
    call.nowMillis = request.nowMillis;
    const server::ServiceResponse answer = service_->handle(call);
    reply.answered = true;
    reply.status = answer.status;
    reply.body = answer.body;
    return reply;
}

}  // namespace services
