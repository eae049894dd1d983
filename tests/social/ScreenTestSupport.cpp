/*
 * Drives a test world frame by frame so that the embedded back-end's answers can arrive. The
 * constructor adds the HUD and the popup; LogInAndDownload then fills the account that the quest
 * helpers change, so it has to run before them. Waits for an answer are loops with a frame limit,
 * so a missing answer fails the test instead of hanging it.
 */
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include "data/TableBase.h"
#include "data/Table_Quest.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/EnumNames.h"
#include "framework/ToastManager.h"
#include "server/Operator.h"
#include "server/ServiceConfig.h"
#include "server/SqliteStorage.h"
#include "services/Backend.h"
#include "tests/services/BackendFrames.h"

namespace screentest {

void RecordingHud::Add_QuestCount(ePurpose purpose, int count)
{
    quests.push_back(std::string(EnumToName(purpose).value_or("?")) + " " + std::to_string(count));
}

ScreenTest::ScreenTest()
{
    TableBase::Instance();
    hud = &world().createObject("HUD").addComponent<RecordingHud>();
    popup = &world().createObject("Obtain").addComponent<RecordingObtainPopup>();
    // Run converts seconds to frames at 60 per second, so this length and its factor must change
    // together.
    world().clock().setFrameLength(1.0 / 60.0);
}

void ScreenTest::LogInAndDownload(const std::string& credential)
{
    ServerInfo::Backend().logIn(credential, true, nullptr);
    Settle(3);
    ASSERT_TRUE(ServerInfo::Backend().isLoggedIn());
    ServerInfo* server = ServerInfo::Instance();
    server->m_LoginInfo = {{"PlayerId", ServerInfo::Backend().playerId()}};
    server->Get_UserInfo();
    for (int i = 0; i < 400 && !server->GetUserInfoComplete; ++i) {
        Settle(1);
    }
    ASSERT_TRUE(server->GetUserInfoComplete);
    ASSERT_TRUE(server->m_UserInfo && server->m_UserInfo->Common);
    // The guide quest's chain done: no window is gated unless a test says so.
    server->m_UserInfo->Common->QuestID = Table_Quest::ChainEnd;
}

std::string ScreenTest::PlayerId() const
{
    return ServerInfo::Backend().playerId();
}

void ScreenTest::Settle(int frames)
{
    services::testing::AnswerFrames(world(), frames);
}

void ScreenTest::Run(double seconds)
{
    // Adding 0.5 rounds to the nearest frame: 0.33 s gives 19.8, then 20.3, so 20 frames where
    // plain truncation would run 19.
    services::testing::AnswerFrames(world(), static_cast<int>(seconds * 60.0 + 0.5));
}

void ScreenTest::Tap(const std::string& path)
{
    // A failed ASSERT returns from this helper only, so the tap is skipped but the calling test
    // goes on.
    ASSERT_TRUE(ui.canTap(path)) << path;
    ui.tap(path);
}

std::string ScreenTest::Toast() const
{
    ToastManager* toast = ToastManager::Instance();
    return toast != nullptr && toast->label_Toast ? toast->label_Toast->text() : std::string();
}

void ScreenTest::SetGuideQuestPurpose(int purpose)
{
    // The first matching row in list order wins; a purpose without a row falls through to
    // ChainEnd, the state set at log-in.
    for (const QuestTableData& row : Table_Quest::Instance()->list_QuestData) {
        if (static_cast<int>(row.Purpose) == purpose) {
            Common().QuestID = row.ID;
            return;
        }
    }
    Common().QuestID = Table_Quest::ChainEnd;
}

nlohmann::ordered_json ScreenTest::Function(const std::string& name, const nlohmann::ordered_json& argument)
{
    nlohmann::ordered_json result;
    bool done = false;
    ServerInfo::Backend().executeFunction(name, argument, [&](const services::BackendReply& reply) {
        done = true;
        // A failed reply still sets done, so the wait ends and the result stays null.
        if (reply.succeeded()) {
            result = reply.result;
        }
    });
    for (int i = 0; i < 20 && !done; ++i) {
        Settle(1);
    }
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(done) << name;
    return result;
}

nlohmann::ordered_json ScreenTest::StoredDocument()
{
    const nlohmann::ordered_json info = Function("Get_UserInfo");
    const nlohmann::ordered_json& value = info["GetUserReadOnlyData"]["UserInfo"]["Value"];
    // The value may be JSON text or already parsed JSON; both come back as a document.
    return value.is_string() ? nlohmann::ordered_json::parse(value.get<std::string>()) : value;
}

int ScreenTest::Operator(const std::vector<std::string>& words)
{
    server::SqliteStorage storage(services::Backend::embeddedDatabase(world()));
    server::Operator op(storage, server::ServiceConfig{});
    const server::OperatorResult result = op.run(words, world().clock().wallUtcMilliseconds());
    return result.exitCode;
}

}  // namespace screentest
