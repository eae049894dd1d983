/*
 * Builds the operator scene in code and runs its console. A button click sends the input field's
 * text as one command through the scene's own ChatSocketClient. Events from that socket come back
 * by the four handlers into `list_get_message`, and Update turns one of them per frame into status
 * text. The builder sets `socket` and `m_text` right after adding the console, because Start needs
 * them to show the first text and to register the handlers. A console without a label or a socket
 * skips the matching step.
 */
#include "social/ChatNotice.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "server/ChatLine.h"
#include "social/ChatSocketClient.h"
#include "social/ChatText.h"

namespace {

// The console's controls: a text field and one button per command, which sends the field's text.
class ChatNoticeControls : public engine::Component {
public:
    engine::Ref<ChatNotice> console;
    engine::Ref<engine::ui::InputField> input;

    // An unset field reads as empty text, and the command is still sent with it.
    std::string text() const { return input ? input->value() : std::string(); }
    void Notice() { console->Send_Chat(text()); }
    void KickUser() { console->Send_KickChat(text()); }
    void ChatStop() { console->Send_ChatStop(text()); }
    void KickAll() { console->Send_AllUserKick(); }
};

void buildScene(engine::Scene&)
{
    engine::World& world = engine::World::current();
    engine::SceneObject& root = world.createObject("UI Root");
    root.addComponent<engine::ui::UiRoot>();
    engine::SceneObject& consoleObject = world.createObject("ChatNotice", &root);
    engine::SceneObject& status = world.createObject("Label_Status", &consoleObject);
    status.transform().setLocalPosition({0.0f, 300.0f, 0.0f});
    auto& label = status.addComponent<engine::ui::Label>();
    label.setDimensions(680.0f, 300.0f);
    label.setFontSize(24);
    // Lines from players are shown as they came.
    label.setSupportEncoding(false);

    engine::SceneObject& socketObject = world.createObject("ChatSocket", &consoleObject);
    auto& client = socketObject.addComponent<ChatSocketClient>();
    // Must be set before the client's first frame: its Start reads the flag once to choose between
    // the operator key and the player's session token.
    client.operatorConsole = true;
    auto& console = consoleObject.addComponent<ChatNotice>();
    console.m_text = engine::Ref<engine::ui::Label>(&label);
    console.socket = engine::Ref<ChatSocketClient>(&client);

    auto& controls = consoleObject.addComponent<ChatNoticeControls>();
    controls.console = engine::Ref<ChatNotice>(&console);
    engine::SceneObject& input = world.createObject("Input_Text", &consoleObject);
    auto& inputSprite = input.addComponent<engine::ui::Sprite>();
    inputSprite.setSpriteName("Chat_Input");
    inputSprite.setDimensions(600.0f, 64.0f);
    auto& field = input.addComponent<engine::ui::InputField>();
    engine::SceneObject& inputText = world.createObject("Label", &input);
    auto& inputLabel = inputText.addComponent<engine::ui::Label>();
    inputLabel.setDimensions(580.0f, 56.0f);
    inputLabel.setDepth(2);
    field.setLabel(&inputLabel);
    controls.input = engine::Ref<engine::ui::InputField>(&field);
    // Each name serves as both the object's name and its sprite name, so a new command needs a
    // sprite called the same as its button.
    const struct {
        const char* name;
        void (ChatNoticeControls::*click)();
    } buttons[] = {{"Button_Notice", &ChatNoticeControls::Notice},
                   {"Button_KickUser", &ChatNoticeControls::KickUser},
                   {"Button_ChatStop", &ChatNoticeControls::ChatStop},
                   {"Button_KickAll", &ChatNoticeControls::KickAll}};
    // The buttons stand at y -100, -190, -280 and -370. At 72 high and 90 apart, they leave gaps
    // of 18.
    float y = -100.0f;
    for (const auto& b : buttons) {
        engine::SceneObject& object = world.createObject(b.name, &consoleObject);
        object.transform().setLocalPosition({0.0f, y, 0.0f});
        y -= 90.0f;
        auto& sprite = object.addComponent<engine::ui::Sprite>();
        sprite.setSpriteName(b.name);
        sprite.setDimensions(300.0f, 72.0f);
        object.addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&controls, b.click));
    }
}

}  // namespace

void ChatNotice::RegisterScene(engine::World& world)
{
    world.registerScene(SceneName, &buildScene);
}

void ChatNotice::Start()
{
    if (m_text) {
        m_text->setText("채팅 서버에 접속 중입니다......");
    }
    if (socket) {
        // The client looks handlers up by these exact names and keeps one per name, so a second
        // registration under the same name replaces the first.
        socket->On("open", {this, &ChatNotice::Open});
        socket->On("close", {this, &ChatNotice::Close});
        socket->On("error", {this, &ChatNotice::sError});
        socket->On("say", {this, &ChatNotice::Say});
    }
}

// Like the other three handlers, this only queues a copy. The copy has to outlive the client's
// dispatch loop, and one shared queue keeps the events in order of arrival whatever their kind.
void ChatNotice::Open(const services::ChatSocketEvent& event)
{
    list_get_message.push_back(event);
}

void ChatNotice::Close(const services::ChatSocketEvent& event)
{
    list_get_message.push_back(event);
}

void ChatNotice::sError(const services::ChatSocketEvent& event)
{
    list_get_message.push_back(event);
}

void ChatNotice::Say(const services::ChatSocketEvent& event)
{
    list_get_message.push_back(event);
}

// Handles at most one event per frame, so three events that arrive together replace each other on
// the label over three frames.
void ChatNotice::Update()
{
    if (list_get_message.empty()) {
        return;
    }
    // Moved out before the pop, because pop_front destroys the front element.
    const services::ChatSocketEvent event = std::move(list_get_message.front());
    list_get_message.pop_front();
    if (event.name == "open") {
        if (m_text) {
            m_text->setText("채팅 서버에 접속되었습니다.\n공지사항을 적어주세요.");
        }
        return;
    }
    // "close", "error" and "say" all end here. The label changes only when the data has the shape
    // of a chat line, otherwise the old text stays. For {"operator": {"Notice": "hi"}} it shows
    // "Notice : hi"; the outer name is left out.
    if (event.data && m_text) {
        if (const auto line = ChatText::Read(*event.data)) {
            m_text->setText(line->key + " : " + line->text);
        }
    }
}

// Every command travels as a "say" event whose object has the command's name as its only key:
// Emit("KickUser", "42") sends {"KickUser": "42"}.
void ChatNotice::Emit(const char* type, const std::string& value)
{
    if (socket) {
        socket->Emit("say", nlohmann::ordered_json{{type, value}});
    }
}

// Logs before sending, so a notice that is dropped for want of a connection still leaves its text
// in the log.
void ChatNotice::Send_Chat(const std::string& msg)
{
    world().log().info(msg);
    Emit("Notice", msg);
}

void ChatNotice::Send_KickChat(const std::string& msg)
{
    world().log().info(msg);
    Emit("KickUser", msg);
}

void ChatNotice::Send_ChatStop(const std::string& msg)
{
    world().log().info(msg);
    Emit("ChatStop", msg);
}

void ChatNotice::Send_AllUserKick()
{
    world().log().info("Send_AllUserKick");
    Emit("KickAll", "");
}
