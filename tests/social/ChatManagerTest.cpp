// The chat client: received lines on the HUD label and the panel, operator commands, the block list
// with its file, the chatter popup, the announcements and the connection. Screens are driven by
// tapping widgets by path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "account/ServerInfo.h"
#include "data/TableBase.h"
#include "data/Table_Localization.h"
#include "engine/core/Clock.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Markup.h"
#include "engine/ui/UiTesting.h"
#include "framework/AesOperation.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/MainToIngameBase.h"
#include "framework/PopupManager.h"
#include "framework/ToastManager.h"
#include "services/Backend.h"
#include "services/NetworkReachabilityStandIn.h"
#include "services/Services.h"
#include "social/ChatBanList.h"
#include "social/ChatCard.h"
#include "social/ChatManager.h"
#include "social/ChatSocketClient.h"
#include "social/ChatUserInfo.h"
#include "tests/services/BackendFrames.h"

namespace {

using Json = nlohmann::ordered_json;

// Runs the chat client in a test world and checks what the player would see. Most tests skip the
// network: they push a relayed event straight into the manager's `list_get_message`, step a frame
// and read the HUD label, the cards or the popups. Tests that need the relay log in first, pass
// the label to `Set` and pump frames until the connected text shows, and only then send. The
// fixture's manager and label are shared by all helpers, so a test that replaces the manager must
// also reassign `chat_`.
class TestHud : public InGameUIMgrBase {};
class TestDriver : public MainToIngameBase {};

class ChatManagerTest : public engine::testing::WorldTest {
protected:
    // The HUD object is made before the manager is first asked for, because the widget paths used
    // below find the manager under "HUD". The label is assigned directly so that tests which never
    // call `Set` still have a HUD line to read.
    ChatManagerTest()
    {
        TableBase::Instance();
        engine::SceneObject& hud = world().createObject("HUD");
        hud.addComponent<TestHud>();
        engine::SceneObject& line = world().createObject("Label_SmallChat", &hud);
        label_ = &line.addComponent<engine::ui::Label>();
        label_->setOverflow(engine::ui::Overflow::ResizeFreely);
        chat_ = ChatManager::Instance();
        chat_->label_smallchat = engine::Ref<engine::ui::Label>(label_);
        stepFrames();
    }

    // Drawn text without the zero-width breaks that keep other players' tags literal.
    static std::string visible(std::string text)
    {
        // The three bytes are the UTF-8 form of U+200B, hence the erase of exactly 3. Without this
        // step a search for "[ff0000]" would miss a tag that has a break inside it.
        for (std::size_t at = text.find("\xE2\x80\x8B"); at != std::string::npos; at = text.find("\xE2\x80\x8B")) {
            text.erase(at, 3);
        }
        return text;
    }

    // A relayed say as the socket delivers it.
    void receive(const std::string& outer, const std::string& key, const std::string& text)
    {
        // The payload is an object in an object: sender, then key, then text, as in {"P1":
        // {"Chat|...|P1": "hi"}}. The frame that follows is what handles the queued event.
        chat_->list_get_message.push_back({"say", Json{{outer, {{key, text}}}}});
        stepFrames();
    }
    void say(const std::string& sender, const std::string& text, const std::string& type = "Chat")
    {
        // The key has seven fields split by "|", and the sender stands both here as the last field
        // and as the outer name. `say("P2", "hello")` gives "Chat|[09:05]Player7|3|502|12|4|P2".
        receive(sender, type + "|[09:05]Player7|3|502|12|4|" + sender, text);
    }
    std::string hudLine() const { return label_->text(); }
    bool popupShown() const
    {
        // No popup manager at all counts as no popup shown, so the pointer is tested before use.
        PopupManager* popup = PopupManager::Instance();
        return popup != nullptr && popup->gameObject().activeSelf();
    }

    void logIn()
    {
        // A failed ASSERT in this helper only leaves the helper; the calling test goes on and
        // fails later at its own checks.
        ServerInfo::Backend().logIn("credential-of-sixteen", true, nullptr);
        services::testing::AnswerFrames(world(), 2);
        ASSERT_TRUE(ServerInfo::Backend().isLoggedIn());
    }
    // Frames until the chat has handled what the relay sent (waits on the network, never on time).
    /// Runs frames until `done` holds, waiting for the relay's answers in between (a reply may arrive
    /// during a frame or after it, so the test waits for what it expects, not for a count of events).
    template <class F>
    bool pumpUntil(F&& done)
    {
        // The bound of 3000 rounds keeps a missing reply from hanging the run. `done` is called
        // several times per round, so it must not change anything. The socket is fetched anew in
        // each round because the chat can drop or replace it during a frame.
        for (int i = 0; i < 3000 && !done(); ++i) {
            stepFrames(1);
            ChatSocketClient* client = chat_->socket.get();
            if (!done() && client != nullptr && client->socket() != nullptr) {
                client->socket()->waitForEvent(0.01);
            }
        }
        // Asking once more makes the result false when the rounds ran out, which callers can
        // assert on.
        return done();
    }
    // This holds only while the connected text is still the newest on the label; any later chat
    // line makes it false again.
    bool connected() { return hudLine() == Table_Localization::GetStringOrMissing("Connected ChatServer"); }

    engine::ui::Label* label_ = nullptr;
    // Not owned here. The pointer dangles once the manager's object is destroyed.
    ChatManager* chat_ = nullptr;
};

TEST_F(ChatManagerTest, TheKeyTableDecidesWhatTheHudLineShows)
{
    struct Case {
        const char* key;
        const char* text;
        const char* shown;  // null: the line is dropped and the label keeps its text
    };
    // The first row has all seven fields and its sixth, 4, is drawn as "(4위)". The next three are
    // dropped: one has six fields, one has "5x2" where a number belongs, one has 4.5 where a whole
    // number belongs. An unknown type such as "Shout" is still shown, and quotes or brackets in
    // name and text pass unchanged.
    const Case cases[] = {
        {"Chat|[09:05]Player7|3|502|12|4|P1", "hi", "[09:05]Player7[ffe400](4위)[-] : hi"},
        {"Chat|[09:05]Player7|3|502|12|P1", "hi", nullptr},
        {"Chat|[09:05]Player7|3|5x2|12|4|P1", "hi", nullptr},
        {"Chat|[09:05]Player7|3|502|12|4.5|P1", "hi", nullptr},
        {"Shout|[09:05]Player7|3|502|12|4|P1", "unknown", "[09:05]Player7[ffe400](4위)[-] : unknown"},
        {"Chat|[09:05]Player7(PvP 우승 2회)|3|502|12|4|P1", "\"인용\" 안녕",
         "[09:05]Player7(PvP 우승 2회)[ffe400](4위)[-] : \"인용\" 안녕"},
    };
    for (const Case& c : cases) {
        // A known text is set before each row, so a dropped line can be told from one that repeats
        // the previous row's result.
        label_->setText("before");
        receive("P1", c.key, c.text);
        EXPECT_EQ(hudLine(), c.shown != nullptr ? c.shown : "before") << c.key;
    }
}

TEST_F(ChatManagerTest, MarkupFromAnotherPlayerShowsLiterally)
{
    // Both places a player controls carry tags here: the name inside the key and the message.
    receive("P1", "Chat|[09:05][00ff00]Eve|3|502|12|4|P1", "[ff0000]red[-]");
    // The HUD line keeps the game's own colour and shows the player's tags as text.
    const std::string drawn = visible(label_->processedText());
    SCOPED_TRACE(drawn);
    EXPECT_NE(drawn.find("[ff0000]"), std::string::npos);
    EXPECT_NE(drawn.find("[00ff00]"), std::string::npos);
    ChatCard* card = chat_->list_ChatCard.back().get();
    // Compared without `visible`, so the card's message must come through with no breaks added,
    // while the name on the next line may hold them.
    EXPECT_EQ(card->label_msg->processedText(), "[ff0000]red[-]");
    EXPECT_NE(visible(card->label_name->processedText()).find("[00ff00]Eve"), std::string::npos);
}

TEST_F(ChatManagerTest, ThePanelKeepsFiftyCardsInPlaceAndHandlesOneEventPerFrame)
{
    // Three events are queued before any frame runs, so the card count after each step shows how
    // many a frame handles: 1 after the first, 3 after two more.
    for (int i = 0; i < 3; ++i) {
        chat_->list_get_message.push_back({"say", Json{{"P1", {{"Chat|[09:05]P|1|501|1|4|P1", std::to_string(i)}}}}});
    }
    stepFrames();
    EXPECT_EQ(chat_->list_ChatCard.size(), 1u);
    stepFrames(2);
    EXPECT_EQ(chat_->list_ChatCard.size(), 3u);

    // Texts 3 to 50 bring the total to 51, one over the limit. The oldest card, "0", goes and "1"
    // becomes the front.
    for (int i = 3; i < 51; ++i) {
        say("P1", std::to_string(i));
    }
    stepFrames(30);  // the slide-ins end
    ASSERT_EQ(chat_->list_ChatCard.size(), 50u);
    EXPECT_EQ(chat_->list_ChatCard.front()->label_msg->text(), "1");
    for (std::size_t i = 0; i < 50; ++i) {
        // Cards stand 85 units apart from the top, so after the removal they must have closed up:
        // index 0 at 0, index 49 at -4165.
        EXPECT_FLOAT_EQ(chat_->list_ChatCard[i]->transform().localPosition().y, -85.0f * static_cast<float>(i));
    }
}

TEST_F(ChatManagerTest, ItemLinesHideWhileTheSwitchIsOnAndBlockedSendersDrop)
{
    chat_->Set();
    engine::ui::UiTesting ui(world());
    ASSERT_TRUE(ui.tap("HUD/ChatManager/Button_NoShowItem"));
    EXPECT_EQ(world().prefs().getInt("noshowitemchat", 0), 1);
    label_->setText("before");
    say("P1", "drew", "Item");
    EXPECT_EQ(hudLine(), "before");
    // An ordinary line must still get through; otherwise the unchanged label above could just mean
    // that nothing is shown at all.
    say("P1", "spoke");
    EXPECT_NE(hudLine(), "before");

    // The entry's nickname is Bob while the incoming line is from Player7, so the match rests on
    // the ID P2 and not on the name.
    chat_->Add_ChatBan({"P2", "Bob", "face", "frame"});
    label_->setText("before");
    say("P2", "blocked");
    EXPECT_EQ(hudLine(), "before");
}

TEST_F(ChatManagerTest, OperatorCommandsCountOnlyUnderTheOperatorName)
{
    // Provides the object behind `MainToIngameBase::Current()`, which the mode change below writes
    // to.
    world().createObject("Driver").addComponent<TestDriver>();
    receive("P1", "KickAll", "");
    receive("P1", "Notice", "fake notice");
    EXPECT_FALSE(popupShown());

    // These commands carry their target in the text. Even from the operator they must leave this
    // player alone when the target is someone else.
    receive("operator", "KickUser", "someone-else");
    receive("operator", "ChatStop", "someone-else");
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(ServerInfo::Instance()->ChatBan);

    receive("operator", "KickAll", "");
    EXPECT_TRUE(popupShown());
    // A change of mode before the 180 s run out does not cancel the quit.
    MainToIngameBase::Current()->m_eGameMode = eGameMode::PvP;
    // 179 s and then 2 more bracket the 180 s limit: no quit at 179, a quit by 181.
    stepSeconds(179.0);
    EXPECT_FALSE(world().quitRequested());
    stepSeconds(2.0);
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(ChatManagerTest, AMutedPlayerGetsTheToastEvenWithAnEmptyInput)
{
    // Nothing is typed before the tap, so the toast shows that the mute is checked ahead of the
    // empty input.
    ServerInfo::Instance()->ChatBan = true;
    chat_->Set();
    engine::ui::UiTesting ui(world());
    ASSERT_TRUE(ui.tap("HUD/ChatManager/Button_Send"));
    EXPECT_EQ(ToastManager::Instance()->label_Toast->text(), "채팅 금지 상태입니다.");
}

TEST_F(ChatManagerTest, TheBlockListFileIsWrittenOnlyOnChangeAndReadsBackInOrder)
{
    const auto file = world().dataFolder() / "BanList";
    // Reading a list that has no file yields an empty list and must not create the file.
    EXPECT_TRUE(chat_->Get_ChatBanList().empty());
    EXPECT_FALSE(std::filesystem::exists(file));

    // One line from each sender gives card 0 for P2 and card 1 for P3, the indexes tapped below.
    say("P2", "hello");
    say("P3", "hello");
    chat_->Set();
    engine::ui::UiTesting ui(world());
    const auto tapCard = [&](std::size_t index) {
        chat_->list_ChatCard[index]->OnClick_This();
        stepFrames();
        ASSERT_TRUE(ui.tap("ChatUserInfo/Button_Ban"));
    };
    tapCard(0);
    tapCard(1);
    // The earlier blocks may have left text in the toast, so it is cleared to make a new one
    // visible.
    ToastManager::Instance()->label_Toast->setText("");
    tapCard(1);  // the same chatter again: one entry, no toast
    EXPECT_EQ(ToastManager::Instance()->label_Toast->text(), "");

    std::ifstream in(file);
    const std::string cipher((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Json document = Json::parse(AesOperation::DecryptString(cipher));
    ASSERT_EQ(document["m_List"].size(), 2u);
    EXPECT_EQ(document["m_List"][0]["ID"], "P2");
    EXPECT_EQ(document["m_List"][1]["ID"], "P3");
    // The member order is part of the file format. `ordered_json` keeps the order as written,
    // where plain `json` would sort the names and hide a change.
    std::vector<std::string> members;
    for (auto it = document["m_List"][0].begin(); it != document["m_List"][0].end(); ++it) {
        members.push_back(it.key());
    }
    EXPECT_EQ(members, (std::vector<std::string>{"ID", "Nick", "Face", "Frame"}));

    // The screen lists both; unblocking one rewrites the file.
    ChatBanList::Instance()->Set();
    stepFrames();
    ASSERT_TRUE(ui.tap("ChatBanList/ScrollView/Grid/Row_0/Button_DelBan"));
    EXPECT_EQ(chat_->Get_ChatBanList().size(), 1u);
    EXPECT_EQ(ChatBanList::Instance()->rows.size(), 1u);
    EXPECT_EQ(chat_->Get_ChatBan().m_List.front().ID, "P3");
}

TEST_F(ChatManagerTest, ADamagedBlockListFileGivesAnEmptyListAndIsKeptAside)
{
    const auto file = world().dataFolder() / "BanList";
    // Two kinds of damage: text that cannot be decrypted, and text that decrypts to valid JSON
    // whose `m_List` is a number instead of a list.
    for (const std::string& content : {std::string("not base64 at all"), AesOperation::EncryptString("{\"m_List\": 5}")}) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the list is read. On the second pass the file kept aside must hold the new
        // content, not the first.
        std::ofstream(file) << content;
        EXPECT_TRUE(chat_->Get_ChatBan().m_List.empty());
        EXPECT_FALSE(std::filesystem::exists(file));
        std::ifstream aside(world().dataFolder() / "BanList.damaged");
        const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, content);
    }
}

TEST_F(ChatManagerTest, TheProfileButtonSendsOneRequestAndWorksAgainAfterAFailure)
{
    logIn();
    ChatUserInfo* popup = ChatUserInfo::Instance();
    popup->Set("no-such-player", "frame", "face", "Ghost");
    // Two presses before the answer can arrive (it comes with a later frame): one request.
    popup->OnClick_UserInfo();
    popup->OnClick_UserInfo();
    EXPECT_TRUE(popup->setuserinfo);
    services::testing::AnswerFrames(world(), 2);
    EXPECT_FALSE(popup->setuserinfo);
    // The player does not exist, so each request ends in one error line. One line after two
    // presses proves that the second press sent nothing while `setuserinfo` was set.
    EXPECT_EQ(errorLines().size(), 1u);
    // After the failure the button works again.
    engine::ui::UiTesting ui(world());
    ASSERT_TRUE(ui.tap("ChatUserInfo/Button_UserInfo"));
    services::testing::AnswerFrames(world(), 2);
    EXPECT_EQ(errorLines().size(), 2u);
}

TEST_F(ChatManagerTest, OwnLinesComeBackFromTheRelayYellowAndInertAndAnnouncementsFollowTheGrades)
{
    logIn();
    chat_->Set(label_);
    ASSERT_TRUE(pumpUntil([&] { return connected(); }));  // "open"

    // Three draws are queued but only the first has a grade worth announcing, so exactly one card
    // may come back.
    chat_->Add_Item(eItem::Weapon, "LSword_Morfus");   // R, 3 stars
    chat_->Add_Item(eItem::Weapon, "LSword_Rapier2");  // S: nothing
    chat_->Add_Item(eItem::Hero, "Avelyn");            // Job 2: nothing
    chat_->Send_Item();
    EXPECT_TRUE(chat_->list_ChatItemData.empty());
    // The result is ignored on purpose: if the wait runs out, the ASSERT below reports the actual
    // card count.
    pumpUntil([&] { return !chat_->list_ChatCard.empty(); });
    ASSERT_EQ(chat_->list_ChatCard.size(), 1u);
    ChatCard* card = chat_->list_ChatCard.back().get();
    EXPECT_EQ(card->label_msg->text().rfind("R등급(★★★) ", 0), 0u);
    EXPECT_NE(card->label_msg->text().find("을(를) 뽑았습니다."), std::string::npos);
    EXPECT_FALSE(card->sprite_bg->gameObject().activeSelf());

    chat_->Send_Chat(ChatType::Chat, "mine");
    pumpUntil([&] { return chat_->list_ChatCard.size() >= 2u; });
    ASSERT_EQ(chat_->list_ChatCard.size(), 2u);
    card = chat_->list_ChatCard.back().get();
    EXPECT_TRUE(card->IsMine());
    EXPECT_FLOAT_EQ(card->sprite_bg->color().g, 0.922f);
    // A click on one's own card must not open the chatter popup; a popup that was never made
    // passes too.
    card->OnClick_This();
    ChatUserInfo* popup = ChatUserInfo::Instance();
    EXPECT_TRUE(popup == nullptr || !popup->gameObject().activeSelf());
}

TEST_F(ChatManagerTest, LosingTheNetworkShowsReconnectingOnceAndItsReturnMakesOneConnection)
{
    logIn();
    chat_->Set(label_);
    ASSERT_TRUE(pumpUntil([&] { return connected(); }));
    auto& reach = services::Services::of(world()).reachabilityStandIn();
    reach.setForced(services::Reachability::NotReachable);
    stepFrames();
    EXPECT_EQ(hudLine(), Table_Localization::GetStringOrMissing("Reconnecting"));
    EXPECT_FALSE(chat_->socket);
    // Overwriting the label shows whether the message is set again: five more offline frames must
    // leave "other" in place.
    label_->setText("other");
    stepFrames(5);
    EXPECT_EQ(hudLine(), "other");

    reach.setForced(services::Reachability::Reachable);
    stepFrames();
    ASSERT_TRUE(chat_->socket);
    // The same pointer after five frames, and a single client in the world, rule out a new
    // connection being made on each frame.
    const ChatSocketClient* first = chat_->socket.get();
    stepFrames(5);
    EXPECT_EQ(chat_->socket.get(), first);
    EXPECT_EQ(world().findObjectsOfType<ChatSocketClient>().size(), 1u);
}

TEST_F(ChatManagerTest, TipsComeFiveSecondsApartAndStandStillAtTimeScaleZero)
{
    // With a single tip the expected text is known whichever entry gets picked. It is set before
    // the new manager is made.
    ChatManagerBase::list_chattip() = {"only tip"};
    chat_->label_notice->setText("");
    engine::SceneObject& hud = *world().find("HUD");
    // Removed at once, so that `Instance()` builds a new manager whose first tip comes on its
    // first frame.
    world().destroyImmediate(chat_->gameObject());
    chat_ = ChatManager::Instance();
    ASSERT_NE(chat_, nullptr);
    (void)hud;
    stepFrames();
    EXPECT_EQ(chat_->label_notice->text(), "only tip");
    chat_->label_notice->setText("");
    // Ten seconds are twice the interval, so a timer that ignored the time scale would have shown
    // the tip here.
    world().clock().setTimeScale(0.0f);
    stepSeconds(10.0);
    EXPECT_EQ(chat_->label_notice->text(), "");
    world().clock().setTimeScale(1.0f);
    // Just over the five seconds, counted only from when the scale is back at 1.
    stepSeconds(5.1);
    EXPECT_EQ(chat_->label_notice->text(), "only tip");
}

}  // namespace
