#pragma once

#include <memory>
#include <string>

#include "server/Service.h"

namespace server {

/// The service's HTTP JSON interface: POST with a JSON body to the service's routes, the session
/// token in the "X-Session-Token" header. Bodies above the service's limit get 413, compressed
/// bodies 415, unknown routes and other methods a JSON 404; a failing handler answers 500.
///
/// Connections are served asynchronously: a connection waiting for (or slowly sending) a request
/// holds no worker thread. `threads` workers move the bytes and run the calls; log-ins run on the
/// config's LoginThreads of their own. A request's header must arrive within HeaderTimeoutMs of its first byte, its body
/// within BodyTimeoutMs; a kept-alive connection may idle IdleTimeoutMs; connections beyond
/// MaxConnectionsPerAddress from one address, or MaxConnections in all, are closed at once.
class HttpServer {
public:
    /// The header that carries the session token.
    static constexpr const char* TokenHeader = "X-Session-Token";

    /// Serves `service` on `host` (loopback unless the operator chose otherwise) with `threads` workers.
    HttpServer(Service& service, std::string host, int threads);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds and listens on `port` (0: any free port); returns the bound port, or -1 when binding failed.
    int bind(int port);
    /// Serves on the calling thread until stop(). [Limit: after bind()]
    bool serve();
    /// Serves on threads of its own; connections are accepted when it returns. [Limit: after bind()]
    void start();
    /// Stops serving; calls already running finish first.
    void stop();
    /// The bound port, or -1.
    int port() const { return port_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = -1;
};

}  // namespace server
