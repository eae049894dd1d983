// Values a modified client could send: each is refused and leaves the database as it was.

#include "ServerTestSupport.h"

namespace server::testing {
namespace {

class ForgedValueTest : public ServerFixture {};

TEST_F(ForgedValueTest, ForgedValuesAreRefusedAndChangeNothing)
{
    const Player a = login("install-secret-forge-000001");
    // The set-up gives the player a stored value of each numeric kind the cases try to change, so
    // a wrongly accepted one would show in the fingerprint.
    save(a, 1, {{"Repeat", 1}, {"Chapter", 1}, {"Stage", 3}, {"MaxRepeat", 1}, {"MaxChapter", 1}, {"MaxStage", 3}});
    // The later cases for this data type send revision 9, which is newer than 4. They can
    // therefore not be refused as outdated, only for the number they hold.
    function(a, "Set_UserInfo", {{"DataType", 8}, {"Data", {{"v", 1}}}, {"Revision", 4}});
    // Sets the base for the duel cases: 1076 is 76 above it and 924 is 76 below, each one past the
    // largest step of 75.
    ASSERT_EQ(post("/Client/UpdateStatistic", Json{{"StatisticName", "WeeklyPvP"}, {"Value", 1000}}, a.token).status, 200);
    const std::string before = fingerprint();

    // The value is spliced in as text so that the server receives its exact digits, even for a
    // number no 64-bit integer can hold.
    const auto statistic = [](const char* board, const std::string& value) {
        return std::string(R"({"StatisticName":")") + board + R"(","Value":)" + value + "}";
    };
    const auto common = [](const Json& data) {
        return Json{{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", 1}, {"Data", data}}}}.dump();
    };
    // The tested text goes before the first "|", so the full string is never empty even when the
    // name part shows nothing.
    const auto name = [](const std::string& text) { return Json{{"DisplayName", text + "|1|501|1"}}.dump(); };
    struct Case {
        const char* what;
        std::string route;
        std::string body;
        int status;  // 200: the function's own InvalidArgument
    };
    // The progress rows sit just outside the accepted ranges: Repeat 21 against 20, Chapter 6
    // against 5, Stage 16 against 15. The negative integer is one below the smallest signed 64-bit
    // value.
    const Case cases[] = {
        {"duel points to the top", "/Client/UpdateStatistic", statistic("WeeklyPvP", "2147483647"), 400},
        {"one more than a win", "/Client/UpdateStatistic", statistic("WeeklyPvP", "1076"), 400},
        {"one more than a loss", "/Client/UpdateStatistic", statistic("WeeklyPvP", "924"), 400},
        {"negative duel points", "/Client/UpdateStatistic", statistic("WeeklyPvP", "-1"), 400},
        {"negative stage point", "/Client/UpdateStatistic", statistic("Best Stage", "-100010001"), 400},
        {"stage point beyond 64 bits", "/Client/UpdateStatistic", statistic("Best Stage", "99999999999999999999"), 400},
        {"MaxRepeat a million", "/Client/ExecuteFunction", common({{"MaxRepeat", 1000000}}), 200},
        {"Repeat 21", "/Client/ExecuteFunction", common({{"Repeat", 21}}), 200},
        {"Chapter 6", "/Client/ExecuteFunction", common({{"Chapter", 6}}), 200},
        {"MaxChapter 0", "/Client/ExecuteFunction", common({{"MaxChapter", 0}}), 200},
        {"Stage 16", "/Client/ExecuteFunction", common({{"Stage", 16}}), 200},
        {"MaxStage as text", "/Client/ExecuteFunction", common({{"MaxStage", "3"}}), 200},
        {"Repeat as a fraction", "/Client/ExecuteFunction", common({{"Repeat", 1.5}}), 200},
        {"gold beyond 64 bits", "/Client/ExecuteFunction",
         R"({"FunctionName":"Set_UserInfo","FunctionParameter":{"DataType":8,"Revision":9,"Data":{"n":123456789012345678901234567890}}})",
         200},
        {"negative beyond 64 bits", "/Client/ExecuteFunction",
         R"({"FunctionName":"Set_UserInfo","FunctionParameter":{"DataType":8,"Revision":9,"Data":[-9223372036854775809]}})",
         200},
        {"zero-width name", "/Client/UpdateDisplayName", name("\u200B\u200B"), 400},
        {"combining marks only", "/Client/UpdateDisplayName", name("\u0301\u0308"), 400},
        {"Hangul filler only", "/Client/UpdateDisplayName", name("\u3164\u3164"), 400},
        {"blank name", "/Client/UpdateDisplayName", name("   "), 400},
        {"direction override", "/Client/UpdateDisplayName", name("abc\u202Edef"), 400},
        {"direction isolate", "/Client/UpdateDisplayName", name("abc\u2066def"), 400},
        {"byte-order mark", "/Client/UpdateDisplayName", name("ab\uFEFFc"), 400},
    };
    // All cases share one player and the state set up above. The duel rows depend on earlier
    // refusals having left the points at 1000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = post(c.route, c.body, a.token);
        ASSERT_EQ(answer.status, c.status) << answer.body.dump();
        // A function reports its refusal inside a 200 answer, while the other routes use the HTTP
        // status, so the error is read from a different place.
        if (c.status == 200) {
            EXPECT_EQ(answer.data()["Error"]["Error"], "InvalidArgument") << answer.body.dump();
        } else {
            EXPECT_EQ(answer.body["error"], "InvalidArgument");
        }
    }
    // A save without a revision over one that has a revision is refused as older.
    const Json plain = function(a, "Set_UserInfo", {{"DataType", 8}, {"Data", {{"v", "plain"}}}})["FunctionResult"];
    EXPECT_FALSE(plain["Saved"].get<bool>());
    // The refused save answers with the revision that stays stored, 4.
    EXPECT_EQ(plain["Revision"], 4);
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(ForgedValueTest, HonestValuesAtTheEdgesStillPass)
{
    const Player a = login("install-secret-forge-000002");
    const Player b = login("install-secret-forge-000003");
    struct Case {
        const Player* player;
        std::int64_t value;
        int status;
    };
    // The order matters, as each value is measured against the last accepted one. The first player
    // goes 1000, 1075, 1000, 925, in steps of at most 75. The second goes from 1075 to 1150, so
    // 1000 would be a drop of 150 and is refused.
    const Case duel[] = {
        {&a, 1000, 200}, {&a, 1075, 200}, {&a, 1000, 200}, {&a, 925, 200},  // a duel's largest win and loss
        {&b, 1075, 200},                                                   // a first post counts from 1000
        {&b, 1076 + 74, 200},                                              // 1150
        {&b, 1000, 400},                                                   // 150 below
    };
    for (const Case& c : duel) {
        const Answer answer =
            post("/Client/UpdateStatistic", Json{{"StatisticName", "WeeklyPvP"}, {"Value", c.value}}, c.player->token);
        EXPECT_EQ(answer.status, c.status) << c.value << " " << answer.body.dump();
    }
    // The road's far end, and the largest 64-bit integers, are accepted.
    const Json end = save(a, 1, {{"Repeat", 20}, {"Chapter", 5}, {"Stage", 15}, {"MaxRepeat", 20}, {"MaxChapter", 5},
                                 {"MaxStage", 15}});
    EXPECT_TRUE(end["FunctionResult"]["Saved"].get<bool>()) << end.dump();
    EXPECT_EQ(post("/Client/UpdateStatistic", Json{{"StatisticName", "Best Stage"}, {"Value", 2000050015}}, a.token).status,
              200);
    // Holds the largest unsigned and the smallest signed 64-bit integer, written as raw text. The
    // large float and the 21 digits inside a string pass too, so the limit applies to integers and
    // not to long digit runs as such.
    const std::string wide = R"({"FunctionName":"Set_UserInfo","FunctionParameter":{"DataType":8,"Data":)"
                             R"({"u":18446744073709551615,"s":-9223372036854775808,"f":1e300,"t":"123456789012345678901"}}})";
    EXPECT_TRUE(post("/Client/ExecuteFunction", wide, a.token).data()["FunctionResult"]["Saved"].get<bool>());
    // Reading the exact value back shows that it was not stored as a double, which would have
    // rounded it to 2^64.
    EXPECT_EQ(document(a)["Inventory"]["u"].get<std::uint64_t>(), UINT64_MAX);
    // The filler and the combining mark are refused on their own, but pass here beside a visible
    // letter. A space inside a name is fine as well.
    for (const std::string& name : {std::string("\u3164A"), std::string("e\u0301"), std::string("Kim Lee")}) {
        EXPECT_EQ(post("/Client/UpdateDisplayName", Json{{"DisplayName", name + "|1|501|1"}}, a.token).status, 200) << name;
    }
}

}  // namespace
}  // namespace server::testing
