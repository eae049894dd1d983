#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/Service.h"

namespace httplib {
class Server;
}

namespace server {

/// The service's HTTP JSON interface: POST with a JSON body to the service's routes, the session
/// token in the "X-Session-Token" header. Bodies above the service's limit get 413, compressed
/// bodies 415, unknown routes and other methods a JSON 404/405; a failing handler answers 500.
class HttpServer {
public:
    /// The header that carries the session token.
    static constexpr const char* TokenHeader = "X-Session-Token";

    /// Serves `service` on `host` (loopback unless the operator chose otherwise) with `threads` workers.
    HttpServer(Service& service, std::string host, int threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds `port` (0: any free port) and returns the bound port, or -1 when binding failed.
    int bind(int port);
    /// Serves on the calling thread until stop(). [Limit: after bind()]
    bool serve();
    /// Serves on a thread of its own; returns once it accepts connections. [Limit: after bind()]
    void start();
    /// Stops serving and joins the thread of start().
    void stop();
    /// The bound port, or -1.
    int port() const { return port_; }

private:
    Service& service_;
    std::string host_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = -1;
};

}  // namespace server
