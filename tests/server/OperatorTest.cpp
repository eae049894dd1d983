#include "ServerTestSupport.h"

namespace server::testing {
namespace {

class OperatorTest : public ServerFixture {};

TEST_F(OperatorTest, StatusCountsPlayersAndDocuments)
{
    const Player a = login("install-secret-op-000001");
    login("install-secret-op-000002");
    save(a, 3, Json::object());
    const OperatorResult status = command({"status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_EQ(status.output.rfind("players 2, documents 1, database ", 0), 0u) << status.output;
}

TEST_F(OperatorTest, TitleDataChangesAreSeenByTheNextRead)
{
    const Player a = login("install-secret-op-000003");
    const std::string version = R"([{"Version":"1.0.0","VersionStatus":"check","LimitDate":"2099-01-01T00:00:00Z"}])";
    EXPECT_EQ(command({"title", "set", "Version", version}).exitCode, 0);
    EXPECT_EQ(command({"title", "set", "Version", "{not json"}).exitCode, 1);
    EXPECT_EQ(command({"title", "remove", "ChatTip"}).exitCode, 0);
    EXPECT_EQ(command({"title", "remove", "ChatTip"}).exitCode, 1);
    const Json data = post("/Client/GetTitleData", Json::object(), a.token).data()["Data"];
    EXPECT_EQ(data["Version"], version);
    EXPECT_FALSE(data.contains("ChatTip"));
    EXPECT_EQ(command({"title", "get", "Version"}).output, version + "\n");
}

TEST_F(OperatorTest, TheSeasonPassRollsForwardWhenItsEndPasses)
{
    const Player a = login("install-secret-op-000004");
    ASSERT_EQ(command({"season", "set", "7", "2025-01-10T00:00:00Z"}).exitCode, 0);
    EXPECT_EQ(function(a, "Get_SeasonPassData")["FunctionResult"],
              Json({{"CurSeaonPass", 7}, {"SeasonPassEnd", "2025-01-10T00:00:00Z"}}));
    now_ = *WireTime::parse("2025-02-08T00:00:00Z");  // one season and one day later
    const Player later = login("install-secret-op-000004");
    EXPECT_EQ(function(later, "Get_SeasonPassData")["FunctionResult"],
              Json({{"CurSeaonPass", 9}, {"SeasonPassEnd", "2025-03-07T00:00:00Z"}}));
    const Json info = function(later, "Get_UserInfo")["FunctionResult"];
    EXPECT_EQ(info["CurSeaonPass"], 9);
    EXPECT_EQ(command({"season", "set", "0", "2025-01-10T00:00:00Z"}).exitCode, 1);
    EXPECT_EQ(command({"season", "set", "8", "tomorrow"}).exitCode, 1);
}

TEST_F(OperatorTest, ChatBansShowInTheReadOnlyDataUntilCleared)
{
    const Player a = login("install-secret-op-000005");
    ASSERT_EQ(command({"chatban", "set", a.id}).exitCode, 0);
    EXPECT_EQ(function(a, "Get_UserInfo")["FunctionResult"]["GetUserReadOnlyData"]["ChatBan"]["Value"], "true");
    ASSERT_EQ(command({"chatban", "clear", a.id}).exitCode, 0);
    EXPECT_FALSE(function(a, "Get_UserInfo")["FunctionResult"]["GetUserReadOnlyData"].contains("ChatBan"));
    EXPECT_EQ(command({"chatban", "set", "NOBODY"}).exitCode, 1);
}

TEST_F(OperatorTest, UnknownCommandsPrintTheUsage)
{
    using Words = std::vector<std::string>;
    for (const Words& words : {Words{}, Words{"drop"}, Words{"title"}, Words{std::string("weekly"), std::string("now")},
                               Words{"coupon", "add", "X"}}) {
        const OperatorResult result = command(words);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.output.find("commands:"), std::string::npos);
    }
}

}  // namespace
}  // namespace server::testing
