#pragma once
// The socket client object of the chat: one connection to the chat relay, its events handed to the
// handlers registered by name on the main thread.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "services/ChatSocket.h"

/// Made from "ETC/ChatSocket"; connects on its first frame. The relay's address: the in-process
/// relay with the embedded back-end, else the settings "ChatHost" (default 127.0.0.1) and
/// "ChatPort" (8471). A player connection logs in with the back-end log-in's session token; the
/// operator console (`operatorConsole`) with the setting "ChatOperatorKey".
class ChatSocketClient : public engine::Component {
public:
    using Json = nlohmann::ordered_json;
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "ETC/ChatSocket";

    /// Log in as the operator console instead of the player. Set before the first frame.
    bool operatorConsole = false;

    /// Registers the handler of one event name ("open", "close", "error", "say", ...).
    void On(const std::string& name, engine::Action<const services::ChatSocketEvent&> handler);
    /// Sends [event, data]; dropped while not connected.
    void Emit(const std::string& event, const Json& data);
    /// The connection, once started (tests).
    services::ChatSocket* socket() const { return socket_.get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<services::ChatSocket> socket_;
    std::map<std::string, engine::Action<const services::ChatSocketEvent&>> handlers_;
};
