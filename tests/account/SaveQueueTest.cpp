// The save queue: flushes, save passes, the call wrapper's retries and the client revisions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "account/LocalBackup.h"
#include "account/AccountDocumentReader.h"
#include "data/MyValue.h"
#include "framework/PopupManager.h"
#include "framework/VoUtil.h"
#include "tests/services/BackendFrames.h"

namespace {

using accounttest::AccountTest;
using accounttest::FilledAccount;
using accounttest::RecordedBackend;
using Json = nlohmann::ordered_json;
using S = eServerSave;

constexpr int NoAnswer = 0;

class SaveQueueTest : public AccountTest {
protected:
    SaveQueueTest()
    {
        ServerInfo::Instance()->m_UserInfo = FilledAccount();
        ServerInfo::ServerTime() = engine::DateTime(2023, 3, 4, 5, 6, 7, 0);
    }

    /// The section numbers of every save that reached the back-end so far.
    std::vector<int> Sent() { return backend.SentSections(); }
    void Flush()
    {
        ServerSaveBase::Send_ServerSave([this] { ++successes; });
    }
    std::string Popup()
    {
        PopupManager* popup = PopupManager::Instance();
        return popup->gameObject().activeSelf() ? popup->label_msg->text() : std::string();
    }

    RecordedBackend backend{world()};
    int successes = 0;
};

TEST_F(SaveQueueTest, SectionsGoOutOneAtATimeAndThePassEndsOnTheLastReply)
{
    for (const S section : {S::a2_PC, S::a1_Common, S::a2_PC, S::a5_Relic, S::a1_Common}) {
        ServerSaveBase::Add_ServerSave(section);
    }
    Flush();
    EXPECT_FALSE(ServerSaveBase::ExistSave());
    EXPECT_EQ(Sent(), (std::vector<int>{2}));
    // PC's reply arrives; Common waits 0.2 s of game time after it (12 frames of 1/60 s).
    Answer();
    for (int frame = 0; frame < 10; ++frame) {
        Answer();
    }
    EXPECT_EQ(Sent(), (std::vector<int>{2}));
    ASSERT_TRUE(AnswerUntil([this] { return Sent().size() == 2; }, 4));
    EXPECT_EQ(Sent(), (std::vector<int>{2, 1}));
    // A section marked while the pass runs waits for the next flush, even when it is in this pass.
    ServerSaveBase::Add_ServerSave(S::a2_PC);
    ASSERT_TRUE(AnswerUntil([this] { return Sent().size() == 3; }, 30));
    EXPECT_EQ(Sent(), (std::vector<int>{2, 1, 5}));
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(ServerInfo::Instance()->GetUserInfoComplete);
    Answer();  // the last reply ends the pass in the frame it arrives
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(ServerInfo::Instance()->GetUserInfoComplete);
    EXPECT_EQ(Pending(), std::vector<S>{S::a2_PC});
}

TEST_F(SaveQueueTest, AnEmptyFlushEndsWithinTheFlushAndNoAccountKeepsThePendingSet)
{
    Flush();
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(ServerInfo::Instance()->GetUserInfoComplete);

    ServerInfo::Instance()->m_UserInfo.reset();
    ServerInfo::Instance()->GetUserInfoComplete = false;
    ServerSaveBase::Add_ServerSave(S::a1_Common);
    Flush();
    EXPECT_EQ(Pending(), std::vector<S>{S::a1_Common});
    EXPECT_EQ(successes, 1);
    // The action stays stored for the next pass that ends.
    ServerInfo::Instance()->m_UserInfo = FilledAccount();
    ServerSaveBase::Clear_ServerSave();
    ServerSaveBase::Send_ServerSave();
    EXPECT_EQ(successes, 2);
}

TEST_F(SaveQueueTest, AtTimeScaleZeroThePassHoldsWhileRetriesGoOnByWallClock)
{
    ServerSaveBase::Add_ServerSave(S::a8_Inventory);
    ServerSaveBase::Add_ServerSave(S::a6_Mission);
    backend.transport().Queue({NoAnswer, Json()});
    Flush();
    setTimeScale(0.0f);
    Answer();  // the first attempt fails in transport
    const double failed = world().clock().unscaledTime();
    ASSERT_TRUE(AnswerUntil([this] { return Sent().size() == 2; }));
    EXPECT_NEAR(world().clock().unscaledTime() - failed, 2.0, 0.05);  // retried 2 s later, at time scale 0
    EXPECT_EQ(Sent(), (std::vector<int>{8, 8}));
    for (int frame = 0; frame < 300; ++frame) {
        Answer();
    }
    EXPECT_EQ(Sent(), (std::vector<int>{8, 8}));  // succeeded; the next section holds
    setTimeScale(1.0f);
    ASSERT_TRUE(AnswerUntil([this] { return Sent().size() == 3; }, 20));
    EXPECT_EQ(Sent(), (std::vector<int>{8, 8, 6}));
}

TEST_F(SaveQueueTest, FifteenTransportRetriesTwoSecondsApartThenTheQuittingPopup)
{
    for (int i = 0; i < 16; ++i) {
        backend.transport().Queue({NoAnswer, Json()});
    }
    ServerSaveBase::Add_ServerSave(S::a3_Weapon);
    Flush();
    const double started = world().clock().unscaledTime();
    ASSERT_TRUE(AnswerUntil([this] { return !Popup().empty(); }));
    EXPECT_EQ(Sent().size(), 16u);
    // 15 retries 2 s apart (each timer starts a frame after the failure arrives).
    EXPECT_GE(world().clock().unscaledTime() - started, 15 * 2.0);
    EXPECT_LT(world().clock().unscaledTime() - started, 15 * 2.05);
    EXPECT_EQ(Popup(), "네트워크 상태가 안 좋습니다.\n 확인 부탁드립니다.");
    EXPECT_EQ(errorLines().size(), 17u);  // 16 failures and the popup
    for (int frame = 0; frame < 200; ++frame) {
        Answer();
    }
    EXPECT_EQ(Sent().size(), 16u);
    PopupManager::Instance()->btn_ok->click();
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(SaveQueueTest, SendCommonTimeIsWrittenOnlyAfterACommonSaveTheBackEndKept)
{
    const auto stamp = [] { return LocalBackup::Read(MyValue::SendCommonTime); };
    backend.transport().Queue({NoAnswer, Json()});
    ServerInfo::Instance()->Set_UserInfo(S::a1_Common, nullptr);
    Answer();
    EXPECT_EQ(stamp(), "");
    const engine::DateTime sentStamp = ServerInfo::Instance()->m_UserInfo->Common->SendCommonTime;
    stepSeconds(2.05);
    Answer();
    EXPECT_EQ(stamp(), std::to_string(sentStamp.Ticks()));

    // A save the back-end ignored (it holds a newer one) leaves the stamp of the newer save.
    LocalBackup::Write(MyValue::SendCommonTime, "newer");
    backend.transport().Queue({200, {{"FunctionResult", {{"Saved", false}}}}});
    ServerInfo::Instance()->Set_UserInfo(S::a1_Common, nullptr);
    Answer();
    EXPECT_EQ(stamp(), "newer");
    // Other sections never write it.
    ServerInfo::Instance()->Set_UserInfo(S::a2_PC, nullptr);
    Answer();
    EXPECT_EQ(stamp(), "newer");
}

TEST_F(SaveQueueTest, ARejectedSectionIsLoggedAndDroppedAndThePassGoesOn)
{
    backend.transport().Queue({413, Json()});
    ServerSaveBase::Add_ServerSave(S::a7_Mail);
    ServerSaveBase::Add_ServerSave(S::a1_Common);
    Flush();
    Sent();
    ASSERT_TRUE(AnswerUntil([this] { return Sent().size() == 2; }, 30));
    EXPECT_EQ(Sent(), (std::vector<int>{7, 1}));
    Answer();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Popup(), "");  // an in-game pass shows nothing
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("413"), std::string::npos);
    stepSeconds(5.0);
    EXPECT_EQ(Sent(), (std::vector<int>{7, 1}));  // never sent again

    // The log-in pass shows the account failure.
    backend.transport().Queue({400, Json()});
    ServerInfo::Instance()->Check_UserInfo({S::a5_Relic}, true);
    Answer();
    EXPECT_EQ(Popup().rfind("유저 정보 획득 실패\n\n", 0), 0u);
    EXPECT_TRUE(ServerInfo::Instance()->GetUserInfoComplete);
}

// Against the real back-end: a late retry of an older Common save must not overwrite a newer one.
class InterleavedPassTest : public AccountTest {};

TEST_F(InterleavedPassTest, AnOlderCommonNeverReachesTheServerAfterANewerOne)
{
    services::Backend& backend = services::Services::of(world()).backend();
    backend.logIn("interleaved-passes-credential", true, nullptr);
    services::testing::AnswerFrames(world());
    ASSERT_TRUE(backend.isLoggedIn());
    ServerInfo* server = ServerInfo::Instance();
    server->m_UserInfo = FilledAccount();
    accounttest::PutOnTheRoad(*server->m_UserInfo->Common);
    ServerInfo::ServerTime() = engine::DateTime(2023, 3, 4, 5, 6, 7, 0);

    backend.faults().failNextCalls(1);
    server->m_UserInfo->Common->ProfileName = "older";
    ServerSaveBase::Add_ServerSave(S::a1_Common);
    ServerSaveBase::Send_ServerSave();
    server->m_UserInfo->Common->ProfileName = "newer";
    ServerSaveBase::Add_ServerSave(S::a1_Common);
    ServerSaveBase::Send_ServerSave();
    // The first pass's Common fails and is retried 2 s later, after the second pass's Common.
    services::testing::AnswerFrames(world(), 200);
    std::string stored;
    backend.executeFunction("Get_UserInfo", nullptr, [&stored](const services::BackendReply& reply) {
        stored = reply.result["GetUserReadOnlyData"]["UserInfo"]["Value"].get<std::string>();
    });
    services::testing::AnswerFrames(world());
    const auto document = AccountDocumentReader::ReadText(stored);
    ASSERT_TRUE(document.has_value());
    ASSERT_TRUE(document->Common);
    EXPECT_EQ(document->Common->ProfileName, "newer");
    EXPECT_EQ(LocalBackup::Read(MyValue::SendCommonTime),
              std::to_string(document->Common->SendCommonTime.Ticks()));
}

}  // namespace
