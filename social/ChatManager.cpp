/*
 * Runs the global chat: it keeps the relay connection, turns received lines into HUD text and
 * cards, and sends typed lines and draw announcements. The socket handlers only append to
 * list_get_message; Update takes one event per frame and passes its data to HandleLine, which
 * obeys an operator command or adds a card. Sending adds no card, so the panel shows just what
 * arrives through the socket. Set with a label connects, while Set without one opens the panel.
 * Closing merely parks the panel out of view, so receiving goes on.
 */
#include "social/ChatManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/Table_Localization.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "filter/CommunityBanWords.h"
#include "framework/AesOperation.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/MainToIngameBase.h"
#include "framework/PopupManager.h"
#include "framework/ToastManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "server/ChatLine.h"
#include "services/Backend.h"
#include "services/NetworkReachability.h"
#include "services/Services.h"
#include "social/ChatBanList.h"
#include "social/ChatCard.h"
#include "social/ChatSocketClient.h"
#include "social/ChatText.h"

namespace {

WorldStatic<engine::Ref<ChatManager>>& instance()
{
    static WorldStatic<engine::Ref<ChatManager>> ins;
    return ins;
}

engine::ui::Button& addButton(engine::SceneObject& root, const char* name, const char* sprite, float width,
                              float height, engine::Vector3 position)
{
    engine::SceneObject& object = root.world().createObject(name, &root);
    object.transform().setLocalPosition(position);
    auto& image = object.addComponent<engine::ui::Sprite>();
    image.setSpriteName(sprite);
    image.setDimensions(width, height);
    image.setDepth(3);
    return object.addComponent<engine::ui::Button>();
}

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    root.addComponent<engine::ui::Panel>().setDepth(20);
    // Added before the widgets, because their handlers and references are bound to this component.
    auto& chat = root.addComponent<ChatManager>();

    engine::SceneObject& back = world.createObject("Sprite_Back", &root);
    auto& backSprite = back.addComponent<engine::ui::Sprite>();
    backSprite.setSpriteName("Chat_Back");
    backSprite.setDimensions(720.0f, 1000.0f);
    backSprite.setTouchable(true);

    engine::SceneObject& view = world.createObject("ScrollView", &root);
    view.transform().setLocalPosition({0.0f, 380.0f, 0.0f});
    auto& panel = view.addComponent<engine::ui::Panel>();
    // The scroll area is a panel of its own, one step above the root's 20, so its clipping cuts
    // the cards but not the buttons and labels around them.
    panel.setDepth(21);
    panel.setClipping(engine::ui::Clipping::Clip);
    panel.setBaseClipRegion({0.0f, -300.0f, 680.0f, 640.0f});
    auto& scroll = view.addComponent<engine::ui::ScrollView>();
    scroll.movement = engine::ui::Movement::Vertical;
    chat.scrollView = engine::Ref<engine::ui::ScrollView>(&scroll);

    engine::SceneObject& tip = world.createObject("Label_Notice", &root);
    tip.transform().setLocalPosition({0.0f, 440.0f, 0.0f});
    auto& tipLabel = tip.addComponent<engine::ui::Label>();
    tipLabel.setDimensions(660.0f, 40.0f);
    tipLabel.setFontSize(22);
    tipLabel.setDepth(3);
    chat.label_notice = engine::Ref<engine::ui::Label>(&tipLabel);

    engine::SceneObject& input = world.createObject("Input_Chat", &root);
    input.transform().setLocalPosition({-60.0f, -440.0f, 0.0f});
    auto& inputSprite = input.addComponent<engine::ui::Sprite>();
    inputSprite.setSpriteName("Chat_Input");
    inputSprite.setDimensions(520.0f, 64.0f);
    inputSprite.setDepth(2);
    auto& field = input.addComponent<engine::ui::InputField>();
    engine::SceneObject& inputText = world.createObject("Label", &input);
    auto& inputLabel = inputText.addComponent<engine::ui::Label>();
    inputLabel.setDimensions(500.0f, 56.0f);
    inputLabel.setFontSize(24);
    inputLabel.setDepth(3);
    // A draft shows literally, so brackets the player types are not read as colour codes.
    inputLabel.setSupportEncoding(false);
    field.setLabel(&inputLabel);
    field.onSubmit.push_back(engine::Action<>(&chat, &ChatManager::OnSubmit_Chat));
    field.onPress.push_back(engine::Action<>(&chat, &ChatManager::Press_Input));
    chat.input_chat = engine::Ref<engine::ui::InputField>(&field);

    addButton(root, "Button_Send", "Chat_Send", 120.0f, 64.0f, {280.0f, -440.0f, 0.0f})
        .setOnClick(engine::Action<>(&chat, &ChatManager::OnSubmit_Chat));
    addButton(root, "Button_Close", "Chat_Close", 64.0f, 64.0f, {320.0f, 470.0f, 0.0f})
        .setOnClick(engine::Action<>(&chat, &ChatManager::OnClick_Close));
    auto& itemSwitch = addButton(root, "Button_NoShowItem", "Chat_Check_Back", 48.0f, 48.0f, {-320.0f, -380.0f, 0.0f});
    itemSwitch.setOnClick(engine::Action<>(&chat, &ChatManager::OnClick_NoShowItemChat));
    engine::SceneObject& check = world.createObject("Check", &itemSwitch.gameObject());
    auto& checkSprite = check.addComponent<engine::ui::Sprite>();
    checkSprite.setSpriteName("Chat_Check");
    checkSprite.setDimensions(40.0f, 40.0f);
    checkSprite.setDepth(4);
    // Stays off until StartChat applies the stored setting.
    check.setActive(false);
    chat.go_noshowitemchatcheck = engine::Ref<engine::SceneObject>(&check);
    addButton(root, "Button_BanList", "Chat_BanList", 120.0f, 48.0f, {-200.0f, -380.0f, 0.0f})
        .setOnClick(engine::Action<>(&chat, &ChatManager::OnClick_BanList));
}

const engine::TemplateRegistration registration(ChatManager::TemplatePath, &build);

std::string Localized(std::string_view key)
{
    return Table_Localization::GetStringOrMissing(key);
}

}  // namespace

ChatManager* ChatManager::Instance()
{
    engine::Ref<ChatManager>& ins = instance().get();
    // The reference turns null once its object is destroyed, so a later call makes a new chat
    // under the HUD that is current then.
    if (!ins) {
        InGameUIMgrBase* hud = InGameUIMgrBase::Current();
        if (hud == nullptr) {
            return nullptr;
        }
        ins = engine::Ref<ChatManager>(
            VoUtil::Get_Clone<ChatManager>(TemplatePath, &hud->transform(), engine::Vector3(ParkedX, 0.0f, 0.0f), engine::Vector3::one()));
    }
    return ins.get();
}

void ChatManager::Awake()
{
    ChatManagerBase::Awake();
    // Registers the object itself, so Instance finds it instead of cloning another, however it was
    // made.
    instance().get() = engine::Ref<ChatManager>(this);
}

void ChatManager::Start()
{
    startRoutine(StartChat());
}

void ChatManager::Set(engine::ui::Label* label)
{
    // Kept as a reference that is tested at each use, so chat goes on without the label if the HUD
    // drops it.
    label_smallchat = engine::Ref<engine::ui::Label>(label);
    if (label_smallchat) {
        label_smallchat->setText(Localized("Connecting ChatServer"));
    }
    ConnectedToServer();
}

void ChatManager::ConnectedToServer()
{
    // On a reconnect Update has already destroyed the old client; this method only replaces the
    // reference.
    auto* client = VoUtil::Get_Clone<ChatSocketClient>(ChatSocketClient::TemplatePath, &transform());
    if (client == nullptr) {
        return;
    }
    socket = engine::Ref<ChatSocketClient>(client);
    client->On("open", {this, &ChatManager::Open});
    client->On("close", {this, &ChatManager::Close});
    client->On("error", {this, &ChatManager::sError});
    client->On("say", {this, &ChatManager::Say});
}

void ChatManager::Open(const services::ChatSocketEvent& event)
{
    // As in the three handlers below, nothing is acted on here. Update handles the events in order
    // of arrival and tells them apart by name and data.
    list_get_message.push_back(event);
}

void ChatManager::Close(const services::ChatSocketEvent& event)
{
    list_get_message.push_back(event);
}

void ChatManager::sError(const services::ChatSocketEvent& event)
{
    list_get_message.push_back(event);
}

void ChatManager::Say(const services::ChatSocketEvent& event)
{
    list_get_message.push_back(event);
}

engine::Routine ChatManager::StartChat()
{
    m_ChatBan = Get_ChatBan();
    if (go_noshowitemchatcheck) {
        go_noshowitemchatcheck->setActive(world().prefs().getInt("noshowitemchat", 0) == 1);
    }
    if (ServerInfo::Backend().isLoggedIn()) {
        // The ranking reply can arrive after the chat is gone, so the callback holds a reference
        // it can test instead of a bare pointer.
        const engine::Ref<ChatManager> self(this);
        ServerInfo::Instance()->Get_MyRankAround(
            10, MyValue::StageLeaderBoard, [self](const std::vector<LeaderboardEntry>& entries) {
                if (!self) {
                    return;
                }
                const std::string mine = ServerInfo::Backend().playerId();
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    // If no entry carries the player's id, MyRank keeps its earlier value, at
                    // first 9999999.
                    if (entries[i].PlayerId == mine) {
                        self->MyRank = static_cast<int>(i) + 1;
                    }
                }
            });
    }
    if (scrollView) {
        // First mark for the follow test in ResetPositionToBottom; the builder places the view at
        // 380.
        ScrollY = scrollView->transform().localPosition().y;
    }
    while (true) {
        const std::vector<std::string>& tips = list_chattip();
        // Picks a tip every five seconds. With an empty list the label keeps its text, and the
        // list is asked for again in the next round.
        if (label_notice && !tips.empty()) {
            label_notice->setText(tips[static_cast<std::size_t>(VoUtil::RandomRange(0, static_cast<int>(tips.size()) - 1))]);
        }
        co_await engine::WaitSeconds{5.0f};
    }
}

void ChatManager::Update()
{
    if (!list_get_message.empty()) {
        // One event per frame spreads a burst out: three waiting lines take three frames.
        services::ChatSocketEvent event = std::move(list_get_message.front());
        list_get_message.pop_front();
        // An event without data tells of the connection. Of these only "open" changes the label;
        // the others just leave the queue.
        if (!event.data) {
            if (event.name == "open" && label_smallchat) {
                label_smallchat->setText(Localized("Connected ChatServer"));
            }
        } else {
            HandleLine(*event.data);
        }
    }

    const bool reachable =
        services::Services::of(world()).reachability().reachability() != services::Reachability::NotReachable;
    // The flag makes each change of reachability act once: the first frame without network drops
    // the client, the first one with it connects again. Without the flag, a client would be
    // destroyed or created on every frame.
    if (!reachable && !Reconnecting) {
        Reconnecting = true;
        if (label_smallchat) {
            label_smallchat->setText(Localized("Reconnecting"));
        }
        if (socket) {
            world().destroyImmediate(socket->gameObject());
        }
        // Send_Chat tests this reference, so it must be null until the new client exists.
        socket = {};
    } else if (reachable && Reconnecting) {
        Reconnecting = false;
        ConnectedToServer();
    }
}

std::string ChatManager::MyId() const
{
    return ServerInfo::Backend().playerId();
}

void ChatManager::HandleLine(const nlohmann::ordered_json& data)
{
    const std::optional<ChatText::Line> line = ChatText::Read(data);
    if (!line) {
        return;
    }
    const std::vector<std::string> fields = server::ChatLine::fields(line->key);
    const ChatType type = VoUtil::StringToEnum<ChatType>(fields[0]);
    // The operator is recognised by the outer name of the message, not by the key, because each
    // client writes its own key in Send_Chat.
    const bool fromOperator = line->outer == server::ChatLine::OperatorName;
    switch (type) {
    case ChatType::Notice:
    case ChatType::KickUser:
    case ChatType::ChatStop:
    case ChatType::KickAll:
        // Commands count only from the console.
        if (!fromOperator) {
            world().log().warning("chat: an operator command not from the console was ignored");
            return;
        }
        break;
    default:
        break;
    }
    switch (type) {
    case ChatType::Notice:
        ToastManager::Instance()->Set_Notice(line->text);
        return;
    case ChatType::KickUser:
        // The text of this command is the id of the player it is meant for, so the other clients
        // ignore it. The test for empty text keeps a client without an id from matching an empty
        // command.
        if (!line->text.empty() && line->text == MyId()) {
            // Both callbacks quit, so the popup ends the game whichever of them runs.
            PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a02_OneButton, "정책 위반으로 접속이 종료됩니다..",
                                                 &VoUtil::Quit, &VoUtil::Quit);
        }
        return;
    case ChatType::ChatStop:
        if (!line->text.empty() && line->text == MyId()) {
            // Nothing is disconnected: OnSubmit_Chat reads this flag and refuses typed lines,
            // while received ones still show.
            ServerInfo::Instance()->ChatBan = true;
            PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a02_OneButton,
                                                 "모니터링에 의하여 채팅 사용이 중지 되었습니다.", {}, {});
        }
        return;
    case ChatType::KickAll:
        // The timer below runs beside the popup's own callbacks, so the game quits after 180
        // seconds, the three minutes announced, even if the popup is left open.
        PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a02_OneButton,
                                             "서버 점검으로 인해 잠시 후 게임이 종료 됩니다.\n자세한 사항은 카페를 확인해주세요.\n[FF0000](3분 뒤 "
                                             "자동 종료됩니다.)",
                                             &VoUtil::Quit, &VoUtil::Quit);
        // A change of play mode must not let a player escape the maintenance quit.
        VoCoroutineSGT::Instance()->WaitTime(&VoUtil::Quit, 180.0f, true);
        return;
    default:
        break;
    }

    // The check mark's active state is the setting itself. A line skipped here is not stored, so
    // clearing the mark later does not bring it back.
    if (type == ChatType::Item && go_noshowitemchatcheck && go_noshowitemchatcheck->activeSelf()) {
        return;
    }
    // The fields are kind, time with nick, frame id, hero id, level, rank and sender id, as in
    // Chat|[09:05]Bob|3|12|40|7|abc. A shorter key is dropped.
    if (fields.size() < 7) {
        return;
    }
    // std::stoi throws on text that is not a number, so fields 2 to 5 are checked first and one
    // bad field drops the whole line.
    for (std::size_t i = 2; i <= 5; ++i) {
        if (!server::ChatLine::isInteger(fields[i])) {
            return;
        }
    }
    const int frameId = std::stoi(fields[2]);
    const int heroId = std::stoi(fields[3]);
    const int level = std::stoi(fields[4]);
    const int rank = std::stoi(fields[5]);
    const std::string& sender = fields[6];
    // Tested before any output, so a blocked sender reaches neither the HUD label nor the panel.
    // Cards made before the block stay.
    if (m_ChatBan.Contains(sender)) {
        return;
    }
    if (label_smallchat) {
        // The [-] ends the rank's colour, so the message returns to the label's own. Bob at rank 7
        // saying hi gives Bob[ffe400](7위)[-] : hi.
        label_smallchat->setText(VoUtil::Format("{0}[ffe400]({1}위)[-] : {2}", ChatText::EscapeMarkup(fields[1]), rank,
                                                ChatText::EscapeMarkup(line->text)));
    }
    if (!scrollView) {
        return;
    }
    // The count before adding is the new card's index: with three cards present, the fourth starts
    // three gaps down.
    const float n = static_cast<float>(list_ChatCard.size());
    auto* card = VoUtil::Get_Clone<ChatCard>(ChatCard::TemplatePath, &scrollView->transform(),
                                             engine::Vector3(0.0f, -MyValue::ChatCardGap * n, 0.0f), engine::Vector3::one());
    if (card == nullptr) {
        return;
    }
    list_ChatCard.emplace_back(card);
    card->Set(type, fields[1], heroId, frameId, level, rank, sender, line->text);
    // The order matters. DeleteChat may move the new card up, ResetPositionToBottom then measures
    // the content with the card in its final place, and Set_Anim takes that place as its goal
    // before dropping the card one gap below it.
    DeleteChat();
    ResetPositionToBottom();
    card->Set_Anim();
}

void ChatManager::PlaceCards()
{
    // The index alone fixes the place: the oldest card sits at 0 and each later one a gap further
    // down. A card that is gone still takes up its slot.
    for (std::size_t i = 0; i < list_ChatCard.size(); ++i) {
        if (ChatCard* card = list_ChatCard[i].get()) {
            card->MoveTo({0.0f, -MyValue::ChatCardGap * static_cast<float>(i), 0.0f});
        }
    }
}

void ChatManager::DeleteChat()
{
    if (list_ChatCard.size() <= ChatMax) {
        return;
    }
    while (list_ChatCard.size() > ChatMax) {
        if (ChatCard* oldest = list_ChatCard.front().get()) {
            // Destroyed at once rather than later, so the bounds that HandleLine has measured next
            // no longer include it.
            world().destroyImmediate(oldest->gameObject());
        }
        list_ChatCard.erase(list_ChatCard.begin());
    }
    // Each remaining card has lost an index: with 51 cards the first goes, and the newest moves
    // from index 50 to 49, one gap up.
    PlaceCards();
}

void ChatManager::ResetPositionToBottom()
{
    // Up to five cards, the view is left where it is.
    if (list_ChatCard.size() <= 5 || !scrollView) {
        return;
    }
    const float height = scrollView->bounds().size().y;
    // A mark at or beyond the content height is pulled back under it: with a height of 1000, a
    // ScrollY of 1200 becomes 940.
    if (ScrollY >= height) {
        ScrollY = height - 60.0f;
    }
    // The view follows a new line only when it stands at or past the mark, so a player reading
    // older lines is not pulled away. The new mark lies 10 before the end: an end at 700 gives
    // 690, which leaves room for a slight drag.
    if (ScrollY <= scrollView->transform().localPosition().y) {
        scrollView->MoveToEnd();
        ScrollY = scrollView->transform().localPosition().y - 10.0f;
    }
}

void ChatManager::Set()
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current(); hud != nullptr && hud->goAutoSkillEffect) {
        hud->goAutoSkillEffect->setActive(false);
    }
    if (MainToIngameBase* main = MainToIngameBase::Current()) {
        main->SetCamera(true);
    }
    transform().setLocalPosition(engine::Vector3::zero());
    // OnClick_Close must remove an action made of the same object and method, or the back key
    // would keep calling it after closing.
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &ChatManager::OnClick_Close));
    PlaceCards();
    if (scrollView) {
        scrollView->MoveToEnd();
    }
}

void ChatManager::OnClick_Close()
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current(); hud != nullptr && hud->goAutoSkillEffect) {
        hud->goAutoSkillEffect->setActive(true);
    }
    if (MainToIngameBase* main = MainToIngameBase::Current()) {
        main->SetCamera(false);
    }
    // The object is moved and not deactivated, so its Update keeps emptying the queue and watching
    // the network.
    transform().setLocalPosition({ParkedX, 0.0f, 0.0f});
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &ChatManager::OnClick_Close));
}

void ChatManager::OnSubmit_Chat()
{
    // Tested before the field is touched, so a refused draft stays in it.
    if (ServerInfo::Instance()->ChatBan) {
        ToastManager::Instance()->Set_Toast("채팅 금지 상태입니다.");
        return;
    }
    if (!input_chat || input_chat->value().empty()) {
        return;
    }
    Send_Chat(ChatType::Chat, input_chat->value());
    input_chat->setValue("");
    if (engine::ui::Label* label = input_chat->label()) {
        label->setText("");
    }
}

void ChatManager::Press_Input()
{
    // A press starts a fresh line and discards an unsent draft.
    if (input_chat) {
        input_chat->setValue("");
    }
}

void ChatManager::OnClick_NoShowItemChat()
{
    if (!go_noshowitemchatcheck) {
        return;
    }
    // Flips the mark and stores the result, 1 meaning that draw lines are hidden. StartChat reads
    // the same key on the next start.
    const bool shown = !go_noshowitemchatcheck->activeSelf();
    go_noshowitemchatcheck->setActive(shown);
    world().prefs().setInt("noshowitemchat", shown ? 1 : 0);
}

void ChatManager::OnClick_BanList()
{
    if (ChatBanList* screen = ChatBanList::Instance()) {
        screen->Set();
    }
}

void ChatManager::Send_Chat(ChatType type, const std::string& msg)
{
    if (type == ChatType::Notice) {
        return;
    }
    // Only typed text goes through the word filter. Draw announcements are put together from table
    // names in Send_Item and go out unchanged.
    const std::string text = type == ChatType::Chat ? CommunityBanWords::convert_chat(msg) : msg;
    const engine::DateTime now = world().clock().now();
    // Stands in for nick, frame, hero and level when no user data is loaded, so the key still has
    // the seven fields HandleLine expects: Chat|[09:05]|0|0|0|9999999|abc.
    std::string displayName = "|0|0|0";
    if (ServerInfo* info = ServerInfo::Instance(); info->m_UserInfo && info->m_UserInfo->Common) {
        displayName = info->m_UserInfo->Common->Get_Displayname(true);
    }
    const std::string key = VoUtil::Format("{0}|[{1:HH:mm}]{2}|{3}|{4}", type, now, displayName, MyRank, MyId());
    // While there is no client the line is dropped, not kept for the reconnect.
    if (socket) {
        // The inner pair starts with a string, so the JSON library builds an object with one
        // member: the key holds the header, the value the text.
        socket->Emit("say", nlohmann::ordered_json{{key, text}});
    }
}

void ChatManager::Add_Item(eItem item, const std::string& id)
{
    list_ChatItemData.push_back({item, id});
}

// A count of 3 gives "(★★★) ". A count of 0 skips the loop and leaves the bare brackets.
std::string ChatManager::Get_Star(int count)
{
    std::string stars;
    for (int i = 0; i < count; ++i) {
        stars += "★";
    }
    return "(" + stars + ") ";
}

// Announces the notable draws among those collected by Add_Item: heroes whose Job is 4, and
// symbols and weapons of grade R. A draw whose table or row is missing is passed over.
void ChatManager::Send_Item()
{
    std::vector<std::string> lines;
    for (const ChatItemData& data : list_ChatItemData) {
        switch (data.Item) {
        case eItem::Hero:
            if (const Table_Player* table = Table_Player::Instance()) {
                if (const PlayerData* row = table->Get_PlayerData(std::string_view(data.ID)); row && row->Job == 4) {
                    lines.push_back("대단장 " + row->Name);
                }
            }
            break;
        case eItem::Symbol:
            if (const Table_PcSymbol* table = Table_PcSymbol::Instance()) {
                const PcSymbolData* row = table->Get_PcSymbolData(VoUtil::StringToEnum<ePcSymbol>(data.ID));
                if (row != nullptr && row->Grade == eWeaponGrade::R) {
                    // A three-star symbol named X gives "R등급(★★★) X", to which the sending loop
                    // adds its ending.
                    lines.push_back("R등급" + Get_Star(row->Star) + row->Get_SymbolName());
                }
            }
            break;
        case eItem::Weapon:
            if (const Table_PcWeapon* table = Table_PcWeapon::Instance()) {
                const PcWeaponData* row = table->GetPcWeaponData(VoUtil::StringToEnum<ePcWeapon>(data.ID));
                if (row != nullptr && row->Grade == eWeaponGrade::R) {
                    lines.push_back("R등급" + Get_Star(row->Star) + row->Get_WeaponName());
                }
            }
            break;
        default:
            break;
        }
    }
    // The finished lines hold their own text, so the list can be emptied before sending. Draws
    // that did not qualify go too, and none is announced twice.
    Clear_Item();
    for (const std::string& line : lines) {
        Send_Chat(ChatType::Item, line + "을(를) 뽑았습니다.");
    }
}

void ChatManager::Clear_Item()
{
    list_ChatItemData.clear();
}

void ChatManager::SendTestChat()
{
    startRoutine(TestChat());
}

// Sends through Send_Chat, so the test lines pass the word filter and carry the same header as
// typed ones.
engine::Routine ChatManager::TestChat()
{
    for (int i = 0; i < 30; ++i) {
        Send_Chat(ChatType::Chat, "TestChat " + std::to_string(i));
        co_await engine::WaitNextFrame{};
    }
}

// --- the block list ---

std::filesystem::path ChatManager::BanFilePath() const
{
    return world().dataFolder() / "BanList";
}

ChatBan ChatManager::Get_ChatBan()
{
    const std::filesystem::path path = BanFilePath();
    std::error_code ec;
    // With an error code the test does not throw; if it fails, the file counts as absent and the
    // list starts empty.
    if (!std::filesystem::exists(path, ec)) {
        return {};
    }
    std::optional<ChatBan> loaded;
    std::string reason;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        // Closed before the rename below, because Windows can refuse to rename a file that is
        // still open.
        in.close();
        try {
            // An empty result and an exception both lead to the move below; they differ only in
            // the reason that is logged.
            loaded = ChatBan::FromJson(AesOperation::DecryptString(text.str()));
            if (!loaded) {
                reason = "is not a block list";
            }
        } catch (const std::exception&) {
            reason = "cannot be deciphered";
        }
    }
    if (loaded) {
        return *loaded;
    }
    // Kept aside, so a later save does not destroy what might still be recovered.
    std::filesystem::path aside = path;
    aside += ".damaged";
    std::filesystem::rename(path, aside, ec);
    world().log().error("chat: the block list " + reason + "; it was moved to " + aside.filename().string() +
                        " and the list starts empty");
    return {};
}

void ChatManager::Add_ChatBan(const ChatBanData& data)
{
    // The id identifies an entry, so a player who changes nick is not listed twice.
    if (m_ChatBan.Contains(data.ID)) {
        return;
    }
    m_ChatBan.m_List.push_back(data);
    Save_BanFile();
    ToastManager::Instance()->Set_Toast("차단 목록에 추가했습니다.\n" + data.Nick);
}

void ChatManager::Del_ChatBan(const std::string& id, const std::string& nick)
{
    if (!m_ChatBan.Contains(id)) {
        return;
    }
    // Entries are matched by id; the nick serves only the toast.
    std::erase_if(m_ChatBan.m_List, [&](const ChatBanData& entry) { return entry.ID == id; });
    Save_BanFile();
    ToastManager::Instance()->Set_Toast("차단 목록에서 제거했습니다.\n" + nick);
}

void ChatManager::Save_BanFile()
{
    const std::filesystem::path path = BanFilePath();
    // The whole list is written anew after each change, replacing the old content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << AesOperation::EncryptString(m_ChatBan.ToJson());
    // Writing to a stream that failed to open leaves it failed, so this one test covers that case
    // as well. The list in memory keeps the change either way.
    if (!out) {
        world().log().error("chat: the block list could not be written");
    }
}
