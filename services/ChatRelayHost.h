#pragma once
// The chat relay in-process, for the embedded back-end: the relay of the service on a free loopback
// port over the embedded back-end's own database file.

#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"

namespace server {
class ChatRelay;
class SqliteStorage;
}  // namespace server

namespace services {

/// Started on first use (world.system<ChatRelayHost>()), stopped with the world.
class ChatRelayHost : public engine::WorldSystem {
public:
    explicit ChatRelayHost(engine::World& world);
    ~ChatRelayHost() override;

    /// The loopback port the relay listens on; -1 when it could not start (logged once).
    int port() const { return port_; }

private:
    std::unique_ptr<server::SqliteStorage> storage_;
    std::unique_ptr<server::ChatRelay> relay_;
    int port_ = -1;
};

}  // namespace services
