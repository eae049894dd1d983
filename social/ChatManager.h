#pragma once
// The game's one global chat channel: the connection to the chat relay, the HUD's chat line, the
// chat panel with its cards and tips, the player's own lines, the draw announcements, the operator
// commands and the block list.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "account/ChatManagerBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "services/ChatSocket.h"
#include "social/ChatBan.h"
#include "social/ChatItemData.h"
#include "social/ChatType.h"

class ChatCard;
class ChatSocketClient;

/// One instance, made from "UI/InGamePrefab/ChatManager" under the HUD, parked out of view while closed.
class ChatManager : public ChatManagerBase {
public:
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/ChatManager";
    /// Most cards the panel keeps.
    static constexpr std::uint32_t ChatMax = 50;
    /// Where the closed panel is parked.
    static constexpr float ParkedX = -5000.0f;

    /// The socket client object of the current connection (null while reconnecting).
    engine::Ref<ChatSocketClient> socket;
    /// Received events waiting to be handled, oldest first (one per frame).
    std::deque<services::ChatSocketEvent> list_get_message;
    /// The panel's cards, oldest first.
    std::vector<engine::Ref<ChatCard>> list_ChatCard;
    /// The player's place on the stage board, sent with every line.
    int MyRank = 9999999;
    /// The scroll position below which the panel follows new lines.
    float ScrollY = 0.0f;
    engine::Ref<engine::ui::Label> label_smallchat;
    engine::Ref<engine::ui::Label> label_notice;
    engine::Ref<engine::ui::InputField> input_chat;
    engine::Ref<engine::SceneObject> go_noshowitemchatcheck;
    engine::Ref<engine::ui::ScrollView> scrollView;
    /// Draws waiting to be announced, in draw order.
    std::vector<ChatItemData> list_ChatItemData;
    /// The block list of the run.
    ChatBan m_ChatBan;
    /// The device has no network and the connection was dropped.
    bool Reconnecting = false;

    /// The chat of the current world, made on first use under the HUD (null without a HUD).
    static ChatManager* Instance();

    /// Binds the HUD's chat label, shows "Connecting ChatServer" on it and connects.
    void Set(engine::ui::Label* label) override;
    /// A new socket client object with the four handlers.
    void ConnectedToServer();
    /// Opens the panel.
    void Set() override;
    /// Closes the panel (also its back-key action).
    void OnClick_Close();
    void OnSubmit_Chat();
    void Press_Input();
    void OnClick_NoShowItemChat();
    void OnClick_BanList();
    /// Sends one line (never a Notice).
    void Send_Chat(ChatType type, const std::string& msg);
    void Add_Item(eItem item, const std::string& id) override;
    void Send_Item() override;
    void Clear_Item();
    /// "(" + count stars + ") "; none for 0 or less.
    static std::string Get_Star(int count);
    /// Sends 30 test lines, one per frame.
    void SendTestChat();

    // --- the block list ---
    /// The document of the file (data folder + "BanList"), or an empty one. A file that cannot be
    /// read, deciphered or parsed is moved aside to "BanList.damaged" (logged once).
    ChatBan Get_ChatBan();
    void Add_ChatBan(const ChatBanData& data);
    void Del_ChatBan(const std::string& id, const std::string& nick);
    void Save_BanFile();
    const std::vector<ChatBanData>& Get_ChatBanList() const { return m_ChatBan.m_List; }
    /// The block-list file.
    std::filesystem::path BanFilePath() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Open(const services::ChatSocketEvent& event);
    void Close(const services::ChatSocketEvent& event);
    void sError(const services::ChatSocketEvent& event);
    void Say(const services::ChatSocketEvent& event);
    void HandleLine(const nlohmann::ordered_json& data);
    void DeleteChat();
    void ResetPositionToBottom();
    void PlaceCards();
    std::string MyId() const;
    engine::Routine StartChat();
    engine::Routine TestChat();
};
