#include "server/HttpServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace server {

namespace {

std::string errorBody(int status, const char* error, const char* message)
{
    const nlohmann::ordered_json body = {{"code", status}, {"status", error}, {"error", error}, {"errorMessage", message}};
    return body.dump();
}

}  // namespace

HttpServer::HttpServer(Service& service, std::string host, int threads)
    : service_(service), host_(std::move(host)), http_(std::make_unique<httplib::Server>())
{
    const size_t workers = static_cast<size_t>(threads < 1 ? 1 : threads);
    http_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    http_->set_payload_max_length(static_cast<size_t>(service_.config().maxBodyBytes));
    http_->set_read_timeout(10, 0);
    http_->set_write_timeout(10, 0);
    http_->set_keep_alive_max_count(1000);
    // Small JSON answers must not wait for the peer's delayed acknowledgement.
    http_->set_tcp_nodelay(true);

    // Compressed bodies could unpack far beyond the size limit; they are refused before reading.
    http_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        const std::string encoding = request.get_header_value("Content-Encoding");
        if (!encoding.empty() && encoding != "identity") {
            response.status = 415;
            response.set_content(errorBody(415, "UnsupportedEncoding", "compressed request bodies are not accepted"),
                                 "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http_->Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        ServiceRequest call;
        call.route = request.path;
        call.body = request.body;
        call.sessionToken = request.get_header_value(TokenHeader);
        for (const auto& [key, value] : request.params) {
            call.query.emplace(key, value);
        }
        const ServiceResponse answer = service_.handle(call);
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
    });

    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) {
            return;
        }
        switch (response.status) {
        case 404:
            response.set_content(errorBody(404, "NotFound", "no such route"), "application/json");
            break;
        case 405:
            response.set_content(errorBody(405, "MethodNotAllowed", "use POST"), "application/json");
            break;
        case 413:
            response.set_content(errorBody(413, "RequestTooLarge", "request body is larger than the limit"),
                                 "application/json");
            break;
        default:
            response.set_content(errorBody(response.status, "HttpError", "the request could not be served"),
                                 "application/json");
            break;
        }
    });

    http_->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content(errorBody(500, "InternalError", "the service failed; nothing was changed"),
                             "application/json");
    });
}

HttpServer::~HttpServer()
{
    stop();
}

int HttpServer::bind(int port)
{
    if (port == 0) {
        port_ = http_->bind_to_any_port(host_);
    } else {
        port_ = http_->bind_to_port(host_, port) ? port : -1;
    }
    return port_;
}

bool HttpServer::serve()
{
    return http_->listen_after_bind();
}

void HttpServer::start()
{
    if (port_ < 0) {
        return;
    }
    listenEnded_ = false;
    thread_ = std::thread([this] {
        http_->listen_after_bind();
        listenEnded_ = true;
    });
    // A stop() that came before the listener runs would be lost, so start() returns only once it runs.
    while (!http_->is_running() && !listenEnded_) {
        std::this_thread::yield();
    }
}

void HttpServer::stop()
{
    http_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace server
