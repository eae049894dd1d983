// The operator console against the in-process relay: its commands reach the players, and lines
// from players show with their full key.

#include <gtest/gtest.h>

#include "account/ServerInfo.h"
#include "data/TableBase.h"
#include "data/Table_Localization.h"
#include "engine/core/Settings.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/UiTesting.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/PopupManager.h"
#include "services/Backend.h"
#include "social/ChatManager.h"
#include "social/ChatNotice.h"
#include "social/ChatSocketClient.h"
#include "tests/services/BackendFrames.h"

namespace {

class TestHud : public InGameUIMgrBase {};

class ChatNoticeTest : public engine::testing::WorldTest {
protected:
    // Frames until `done` holds, waiting on the socket's network events in between (never on time): a
    // reply may be handled in the frame that sent it or later, so the test waits for what it expects.
    template <class F>
    bool pumpUntil(ChatSocketClient& client, F&& done)
    {
        for (int i = 0; i < 3000 && !done(); ++i) {
            stepFrames(1);
            if (!done() && client.socket() != nullptr) {
                client.socket()->waitForEvent(0.01);
            }
        }
        return done();
    }
};

TEST_F(ChatNoticeTest, TheConsolesKickAllReachesThePlayerAndAPlayersLineShowsItsKey)
{
    world().settings().set("ChatOperatorKey", "console-key-for-tests");
    TableBase::Instance();
    ServerInfo::Backend().logIn("credential-of-sixteen", true, nullptr);
    services::testing::AnswerFrames(world(), 2);

    ChatNotice::RegisterScene(world());
    ASSERT_TRUE(world().loadScene(ChatNotice::SceneName));
    ChatNotice* console = world().findObjectOfType<ChatNotice>();
    ASSERT_NE(console, nullptr);
    stepFrames();
    EXPECT_EQ(console->m_text->text(), "채팅 서버에 접속 중입니다......");
    const std::string ready = "채팅 서버에 접속되었습니다.\n공지사항을 적어주세요.";
    EXPECT_TRUE(pumpUntil(*console->socket, [&] { return console->m_text->text() == ready; }));

    engine::SceneObject& hud = world().createObject("HUD");
    hud.addComponent<TestHud>();
    ChatManager* chat = ChatManager::Instance();
    engine::ui::Label& line = world().createObject("Label", &hud).addComponent<engine::ui::Label>();
    chat->Set(&line);
    const std::string connected = Table_Localization::GetStringOrMissing("Connected ChatServer");
    ASSERT_TRUE(pumpUntil(*chat->socket, [&] { return line.text() == connected; }));  // open

    chat->Send_Chat(ChatType::Chat, "hello");
    pumpUntil(*console->socket, [&] { return console->m_text->text().rfind("Chat|[", 0) == 0; });
    const std::string shown = console->m_text->text();
    EXPECT_EQ(shown.rfind("Chat|[", 0), 0u) << shown;
    EXPECT_NE(shown.find("|" + ServerInfo::Backend().playerId() + " : hello"), std::string::npos) << shown;

    engine::ui::UiTesting ui(world());
    ASSERT_TRUE(ui.tap("UI Root/ChatNotice/Button_KickAll"));
    EXPECT_TRUE(pumpUntil(*chat->socket, [&] { return PopupManager::Instance()->gameObject().activeSelf(); }));
}

}  // namespace
