#pragma once
// The operator's console for the chat channel: one status text and the four operator commands,
// over a connection of its own that logs in with the operator key.

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "services/ChatSocket.h"

class ChatSocketClient;

namespace engine {
class World;
}

/// Lives in the scene "ChatNotice", which only the client program's --chat-console switch opens.
class ChatNotice : public engine::Component {
public:
    /// The operator scene.
    static constexpr const char* SceneName = "ChatNotice";

    /// Its socket client object, configured by the scene.
    engine::Ref<ChatSocketClient> socket;
    engine::Ref<engine::ui::Label> m_text;
    /// Received events waiting to be handled, oldest first.
    std::deque<services::ChatSocketEvent> list_get_message;

    /// Registers the operator scene in `world`.
    static void RegisterScene(engine::World& world);

    /// A notice to everybody.
    void Send_Chat(const std::string& msg);
    /// Kicks the player with this back-end id.
    void Send_KickChat(const std::string& msg);
    /// Mutes the player with this back-end id.
    void Send_ChatStop(const std::string& msg);
    /// Kicks everybody.
    void Send_AllUserKick();

    void Start() override;
    void Update() override;

private:
    void Open(const services::ChatSocketEvent& event);
    void Close(const services::ChatSocketEvent& event);
    void sError(const services::ChatSocketEvent& event);
    void Say(const services::ChatSocketEvent& event);
    void Emit(const char* type, const std::string& value);
};
