// Statistics posts, leaderboard reads and another player's public account.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "framework/PopupManager.h"
#include "tests/services/BackendFrames.h"

namespace {

using accounttest::AccountTest;
using accounttest::FilledAccount;
using accounttest::RecordedBackend;
using Json = nlohmann::ordered_json;

// Exercises posts to and reads from the leaderboards, then a read of another player's account.
// StatisticsTest queues failures on a recording transport, lets frames run until a callback or
// popup appears, and judges the retries by elapsed time, request count and the budget left in
// ServerInfo. OtherPlayerTest uses the world's own back-end instead, where one player must save
// before a second one logs in and reads.
constexpr int NoAnswer = 0;
constexpr const char* PostRoute = "/Client/UpdateStatistic";
constexpr const char* AroundRoute = "/Client/GetLeaderboardAroundPlayer";

class StatisticsTest : public AccountTest {
protected:
    std::size_t Calls(const char* route)
    {
        // Waits for the transport first so that a request still on its way is counted.
        backend.client().waitForTransport();
        return backend.transport().Bodies(route).size();
    }
    // Queued replies are used up in order, one per request. Once they run out the transport
    // answers by itself, which is how the fifteenth post of the first test succeeds.
    void FailNext(int count)
    {
        for (int i = 0; i < count; ++i) {
            backend.transport().Queue({NoAnswer, Json()});
        }
    }
    double Now() { return world().clock().unscaledTime(); }
    // Returns an empty string while the popup is hidden, so callers can wait for it by testing for
    // text.
    std::string Popup()
    {
        PopupManager* popup = PopupManager::Instance();
        return popup->gameObject().activeSelf() ? popup->label_msg->text() : std::string();
    }

    RecordedBackend backend{world()};
    int done = 0;
};

TEST_F(StatisticsTest, FourteenFailuresThenASuccessRestoreTheSharedBudget)
{
    ServerInfo* server = ServerInfo::Instance();
    FailNext(14);
    double started = Now();
    server->Send_LeaderBoard("WeeklyPvP", 1000, [this] { ++done; });
    ASSERT_TRUE(AnswerUntil([this] { return done == 1; }));
    EXPECT_GE(Now() - started, 14.0);  // 14 retries 1 s apart
    // The upper bound leaves 5 % for frame steps: 14 waits of one second must end before 14.7 s.
    EXPECT_LT(Now() - started, 14 * 1.05);
    // Fourteen failures had used up most of the budget; the success puts it back to 15 for later
    // posts.
    EXPECT_EQ(server->iLeaderBoardCount, 15);
    EXPECT_EQ(Calls(PostRoute), 15u);
    EXPECT_EQ(backend.transport().Bodies(PostRoute).back(), (Json{{"StatisticName", "WeeklyPvP"}, {"Value", 1000}}));
    EXPECT_EQ(Popup(), "");

    // Fifteen failures in a row quit.
    FailNext(15);
    // One post and 14 retries all fail, so the wait is again 14 s, the budget ends at 0 and the
    // total number of posts becomes 15 + 15 = 30.
    started = Now();
    server->Send_LeaderBoard("Best Stage", 100010001, nullptr);
    ASSERT_TRUE(AnswerUntil([this] { return !Popup().empty(); }));
    EXPECT_GE(Now() - started, 14.0);
    EXPECT_LT(Now() - started, 14 * 1.05);
    EXPECT_EQ(server->iLeaderBoardCount, 0);
    EXPECT_EQ(Calls(PostRoute), 30u);
    // rfind with position 0 is a prefix test; the text after the blank line is left open.
    EXPECT_EQ(Popup().rfind("리더보드 등록 실패\n\n", 0), 0u) << Popup();
    PopupManager::Instance()->btn_no->click();
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(StatisticsTest, ReadsAroundThePlayerRetryTenTimesThenShowThePopup)
{
    ServerInfo* server = ServerInfo::Instance();
    server->m_LoginInfo = {{"PlayerId", "ME"}};
    // Eleven failures cover the first request and its ten retries.
    FailNext(11);
    std::vector<LeaderboardEntry> got;
    const double started = Now();
    server->Get_MyRankAround(5, "WeeklyPvP", [&got](const std::vector<LeaderboardEntry>& entries) { got = entries; });
    ASSERT_TRUE(AnswerUntil([this] { return !Popup().empty(); }));
    EXPECT_GE(Now() - started, 10.0);  // 10 retries 1 s apart
    EXPECT_LT(Now() - started, 10 * 1.05);
    EXPECT_EQ(Calls(AroundRoute), 11u);
    EXPECT_EQ(Popup(), "네트워크 상태가 안 좋습니다.\n 확인 부탁드립니다.");
    // Lets 120 more frames pass to show that no retry is still scheduled behind the popup.
    for (int frame = 0; frame < 120; ++frame) {
        Answer();
    }
    EXPECT_EQ(Calls(AroundRoute), 11u);
    EXPECT_EQ(backend.transport().Bodies(AroundRoute)[0],
              (Json{{"StatisticName", "WeeklyPvP"}, {"MaxResultsCount", 5}, {"PlayerId", "ME"}}));

    // A new read starts with a full budget; its entries arrive in leaderboard order.
    backend.transport().Queue({200, {{"Leaderboard", Json::array({
        {{"PlayerId", "A"}, {"DisplayName", "a|1|2|3"}, {"Position", 0}, {"StatValue", 1200}},
        {{"PlayerId", "ME"}, {"DisplayName", ""}, {"Position", 1}, {"StatValue", 1000}}})}}});
    server->Get_MyRankAround(5, "WeeklyPvP", [&got](const std::vector<LeaderboardEntry>& entries) { got = entries; });
    // Read before the reply is delivered, so it shows the budget being refilled when the read
    // starts and not by its success.
    EXPECT_EQ(server->iPvPCount, 10);
    Answer();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].DisplayName, "a|1|2|3");
    EXPECT_EQ(got[1].PlayerId, "ME");
    EXPECT_EQ(got[1].Position, 1);
    EXPECT_EQ(got[1].StatValue, 1000);
}

TEST_F(StatisticsTest, APageReadGivesItsInfoFirstAndAFailureOnlyCloses)
{
    // Both callbacks append to one list, which makes their relative order testable.
    std::vector<std::string> order;
    backend.transport().Queue({200, {{"Leaderboard", Json::array({{{"PlayerId", "A"}, {"Position", 3}}})},
                                     {"Version", 4},
                                     {"NextReset", "2024-05-13T00:00:00Z"}}});
    ServerInfo::Instance()->Get_Rank(
        10, 3, "Best Stage",
        [&order](const std::vector<LeaderboardEntry>& entries) { order.push_back("entries " + entries[0].PlayerId); },
        [&order](int version, const std::optional<engine::DateTime>& reset) {
            order.push_back("info " + std::to_string(version) + (reset ? " reset" : ""));
        });
    Answer();
    EXPECT_EQ(order, (std::vector<std::string>{"info 4 reset", "entries A"}));

    FailNext(1);
    // Both callbacks are null, so the failing read also has to manage without them.
    ServerInfo::Instance()->Get_Rank(10, 0, "Best Stage", nullptr, nullptr);
    Answer();
    EXPECT_EQ(Popup().rfind("랭크 획득 실패\n\n", 0), 0u);
    PopupManager::Instance()->btn_ok->click();
    EXPECT_FALSE(world().quitRequested());
    for (int frame = 0; frame < 120; ++frame) {
        Answer();
    }
    // One successful and one failed read: unlike the read around the player, this one is not
    // repeated.
    EXPECT_EQ(Calls("/Client/GetLeaderboard"), 2u);
}

// Against the real back-end: one player's saved account is another player's public view.
class OtherPlayerTest : public AccountTest {};

TEST_F(OtherPlayerTest, AnotherPlayersPublicViewIsRead)
{
    services::Backend& backend = services::Services::of(world()).backend();
    // Stored credentials are dropped before each log-in so the second one does not carry on as the
    // first player. Frames must run before playerId() is read.
    const auto logIn = [&](const std::string& credential) {
        backend.forgetAllCredentials();
        backend.logIn(credential, true, nullptr);
        services::testing::AnswerFrames(world());
        return backend.playerId();
    };
    const std::string other = logIn("the-other-player-credential");
    ServerInfo* server = ServerInfo::Instance();
    server->m_UserInfo = FilledAccount();
    accounttest::PutOnTheRoad(*server->m_UserInfo->Common);
    server->m_UserInfo->Common->ProfileName = "Rival";
    server->Set_UserInfo(eServerSave::a1_Common, nullptr);
    server->Set_UserInfo(eServerSave::a2_PC, nullptr);
    // Delivers both saves while the first player is still logged in.
    Answer();

    logIn("the-viewing-player-credential");
    std::optional<SC_UserInfo_ServerRead> seen;
    server->Get_OtherPlayerInfo(other, [&seen](const SC_UserInfo_ServerRead& document) { seen = document; });
    Answer();
    ASSERT_TRUE(seen.has_value());
    // Guards the dereferences below; a document may lack either section.
    ASSERT_TRUE(seen->Common && seen->PC);
    EXPECT_EQ(seen->Common->ProfileName, "Rival");
    // m_UserInfo still holds the account that was saved, since logging in as the viewer did not
    // replace it.
    EXPECT_EQ(seen->PC->size(), server->m_UserInfo->PC->size());

    // An unknown player: a log line, and the action never runs.
    clearLog();
    bool ran = false;
    server->Get_OtherPlayerInfo("no-such-player", [&ran](const SC_UserInfo_ServerRead&) { ran = true; });
    Answer();
    EXPECT_FALSE(ran);
    EXPECT_EQ(errorLines().size(), 1u);
}

}  // namespace
