/*
 * Owns one ChatSocket from Start until OnDestroy and, in each Update, polls it and passes its
 * events to the handler stored under the event's name. While there is no socket, Emit and Update
 * do nothing, so callers need not check the connection first.
 */
#include "social/ChatSocketClient.h"

#include "account/ServerInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "services/Backend.h"
#include "services/ChatRelayHost.h"

namespace {

void build(engine::SceneObject& root)
{
    root.addComponent<ChatSocketClient>();
}

const engine::TemplateRegistration registration(ChatSocketClient::TemplatePath, &build);

}  // namespace

void ChatSocketClient::On(const std::string& name, engine::Action<const services::ChatSocketEvent&> handler)
{
    handlers_[name] = std::move(handler);
}

void ChatSocketClient::Emit(const std::string& event, const Json& data)
{
    if (socket_) {
        socket_->emit(event, data);
    }
}

void ChatSocketClient::Start()
{
    engine::World& w = world();
    const engine::Settings& settings = w.settings();
    std::string host = settings.getString("ChatHost", "127.0.0.1");
    int port = settings.getInt("ChatPort", 8471);
    // The embedded back-end overrides both settings, since its relay runs in this process and
    // ChatRelayHost knows the port.
    if (ServerInfo::Backend().transportName() == "embedded") {
        host = "127.0.0.1";
        port = w.system<services::ChatRelayHost>().port();
    }
    Json auth = operatorConsole ? Json{{"OperatorKey", settings.getString("ChatOperatorKey", "")}}
                                : Json{{"Token", ServerInfo::Backend().sessionToken()}};
    // Tested after both sources, so it covers a bad setting as well as a relay host without a
    // port. `socket_` then stays null.
    if (port <= 0) {
        w.log().error("chat: no chat relay to connect to");
        return;
    }
    socket_ = std::make_unique<services::ChatSocket>(host, port, std::move(auth));
}

void ChatSocketClient::Update()
{
    if (!socket_) {
        return;
    }
    socket_->poll(world().clock().monotonicSeconds());
    for (const services::ChatSocketEvent& event : socket_->take()) {
        const auto handler = handlers_.find(event.name);
        // Events with no handler, or with an empty action under their name, are passed over.
        if (handler != handlers_.end() && handler->second) {
            handler->second(event);
        }
    }
}

void ChatSocketClient::OnDestroy()
{
    socket_.reset();
}
