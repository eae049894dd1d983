#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/ChatHub.h"
#include "server/ChatRelayConfig.h"
#include "server/Storage.h"

namespace server {

/// The chat relay: a websocket server whose text frames are [event name, object]. A connection's
/// first frame authenticates it: ["auth", {"Token": log-in session token}] for a player (the token is
/// checked against the back-end's sessions and never logged) or ["auth", {"OperatorKey": key}] for
/// the operator console. The relay answers ["welcome", {"PlayerId"}] and from then on relays every
/// "say" through ChatLine's rules to every connection, the sender's included. A refused log-in, a
/// frame that is not text or one above ChatLine::MaxFrameBytes closes that connection only.
class ChatRelay {
public:
    using LogSink = std::function<void(const std::string&)>;

    /// A relay over the back-end's `storage`, masking Chat lines with `words`; delivery through
    /// `hub` (null: a hub of this process).
    ChatRelay(Storage& storage, ChatRelayConfig config, std::vector<std::u16string> words,
              std::shared_ptr<ChatHub> hub = nullptr);
    ~ChatRelay();
    ChatRelay(const ChatRelay&) = delete;
    ChatRelay& operator=(const ChatRelay&) = delete;

    /// Where dropped lines and refused log-ins are reported.
    void setLog(LogSink log);
    /// Binds and listens on the config's host and `port` (0: any free port); the bound port, or -1.
    int bind(int port);
    /// Serves on threads of its own. [Limit: after bind()]
    void start();
    /// Stops serving and closes every connection.
    void stop();
    int port() const { return port_; }
    /// Connections authenticated now.
    std::size_t connections() const;

private:
    friend class RelaySession;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = -1;
};

}  // namespace server
