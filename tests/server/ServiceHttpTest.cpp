#include <thread>

#include "ServerTestSupport.h"
#include "server/DocumentMembers.h"

namespace server::testing {
namespace {

class ServiceHttpTest : public ServerFixture {};

TEST_F(ServiceHttpTest, FirstLogInCreatesThePlayerAndTheSecondReportsThePreviousOne)
{
    const std::string credential = "install-secret-0001-abcdef";
    const Answer first = post(Service::LoginRoute, Json{{"Credential", credential}});
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.data()["NewlyCreated"].get<bool>());
    EXPECT_FALSE(first.data().contains("LastLoginTime"));

    now_ += 90'000;
    const Answer second = post(Service::LoginRoute, Json{{"Credential", credential}});
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(second.data()["PlayerId"], first.data()["PlayerId"]);
    EXPECT_FALSE(second.data()["NewlyCreated"].get<bool>());
    EXPECT_EQ(second.data()["LastLoginTime"], WireTime::format(StartMillis));
    EXPECT_NE(second.data()["SessionToken"], first.data()["SessionToken"]);

    const Player other = login("install-secret-0002-abcdef");
    EXPECT_NE(other.id, first.data()["PlayerId"].get<std::string>());

    // Neither the credential nor a token is kept in the clear.
    const std::string stored = fingerprint();
    EXPECT_EQ(stored.find(credential), std::string::npos);
    EXPECT_EQ(stored.find(second.data()["SessionToken"].get<std::string>()), std::string::npos);
}

TEST_F(ServiceHttpTest, LogInRefusesAMissingAccountWhenNotAskedToCreateOneAndImplausibleCredentials)
{
    const Answer missing =
        post(Service::LoginRoute, Json{{"Credential", "install-secret-0003-abcdef"}, {"CreateAccount", false}});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body["error"], "AccountNotFound");
    for (const Json& credential : {Json("short"), Json(12345), Json(std::string(600, 'a')), Json("with space in it ok?")}) {
        const Answer refused = post(Service::LoginRoute, Json{{"Credential", credential}});
        EXPECT_EQ(refused.status, 400) << credential.dump();
    }
}

TEST_F(ServiceHttpTest, CallsNeedTheSessionOfALogInAndTouchOnlyTheirOwnPlayer)
{
    const Player a = login("install-secret-aaaa-000001");
    const Player b = login("install-secret-bbbb-000002");
    save(a, 1, {{"ProfileName", "A"}});
    save(a, 7, Json::array({{{"Seq", 1}}}));

    const Json call = {{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", 1}, {"Data", Json::object()}}}};
    for (const std::string& token : {std::string(), std::string("not-a-token"), a.token + "x"}) {
        const Answer refused = post("/Client/ExecuteFunction", call, token);
        EXPECT_EQ(refused.status, 401) << token;
        EXPECT_EQ(refused.body["error"], "NotLoggedIn");
    }

    // B's token writes B's document only, whatever the argument says.
    Json hostile = call;
    hostile["FunctionParameter"]["PlayerId"] = a.id;
    hostile["PlayerId"] = a.id;
    EXPECT_EQ(post("/Client/ExecuteFunction", hostile, b.token).status, 200);
    EXPECT_EQ(document(a)["Common"]["ProfileName"], "A");
    EXPECT_EQ(document(b)["Common"], Json::object());

    // B reads A only as a public view: no mail, never a chat ban.
    command({"chatban", "set", a.id, "spam"});
    const Answer view = post("/Client/GetUserReadOnlyData", Json{{"PlayerId", a.id}}, b.token);
    ASSERT_EQ(view.status, 200);
    const Json seen = Json::parse(view.data()["Data"]["UserInfo"]["Value"].get<std::string>());
    EXPECT_TRUE(seen.contains("Common"));
    EXPECT_FALSE(seen.contains("Mail"));
    EXPECT_FALSE(view.data()["Data"].contains("ChatBan"));
    const Answer own = post("/Client/GetUserReadOnlyData", Json::object(), a.token);
    EXPECT_EQ(own.data()["Data"]["ChatBan"]["Value"], "spam");

    // A session ends after its hours.
    now_ += 721LL * 3'600'000;
    EXPECT_EQ(post("/Client/GetTime", Json::object(), a.token).status, 401);
}

TEST_F(ServiceHttpTest, GetUserInfoHasNoDocumentBeforeTheFirstSaveAndTheSavedTextAfter)
{
    const Player a = login("install-secret-cccc-000003");
    const Json before = function(a, "Get_UserInfo")["FunctionResult"];
    EXPECT_EQ(before["GetUserReadOnlyData"], Json::object());
    EXPECT_EQ(before["CurPvPVersion"], 1);
    EXPECT_EQ(before["CurSeaonPass"], 1);
    EXPECT_TRUE(WireTime::parse(before["SeasonPassEnd"].get<std::string>()).has_value());

    const Json common = {{"Chapter", 1}, {"ProfileName", "플레이어"}, {"SendCommonTime", "2025-01-01T12:00:00.5Z"}};
    save(a, 1, common);
    const Json after = function(a, "Get_UserInfo")["FunctionResult"];
    EXPECT_EQ(after["GetUserReadOnlyData"]["UserInfo"]["Value"], Json({{"Common", common}}).dump());
}

TEST_F(ServiceHttpTest, EachSectionSaveReplacesOnlyItsOwnMember)
{
    const Player a = login("install-secret-dddd-000004");
    Json expected = Json::object();
    for (int dataType = 1; dataType <= 12; ++dataType) {
        const DocumentMember& member = *DocumentMembers::bySection(dataType);
        const Json value = member.kind == MemberKind::Array ? Json::array({dataType}) : Json{{"Section", dataType}};
        const Json reply = save(a, dataType, value);
        EXPECT_TRUE(reply["FunctionResult"]["Saved"].get<bool>()) << reply.dump();
        expected[std::string(member.name)] = value;
        EXPECT_EQ(nlohmann::json::parse(document(a).dump()), nlohmann::json::parse(expected.dump()))
            << "after saving " << dataType;
    }
    save(a, 5, {{"Section", "again"}});
    const Json doc = document(a);
    EXPECT_EQ(doc["Relics"], Json({{"Section", "again"}}));
    EXPECT_EQ(doc.size(), 12u);
    for (const auto& [name, stored] : expected.items()) {
        if (name != "Relics") {
            EXPECT_EQ(doc[name], stored) << name;
        }
    }
}

TEST_F(ServiceHttpTest, TwoThreadsSavingDifferentMembersLoseNothing)
{
    const Player a = login("install-secret-eeee-000005");
    constexpr int Saves = 1000;
    const auto saver = [&](int dataType) {
        httplib::Client client("127.0.0.1", port_);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        const httplib::Headers headers = {{HttpServer::TokenHeader, a.token}};
        int failures = 0;
        for (int i = 0; i < Saves; ++i) {
            const Json data = dataType == 1 ? Json{{"n", i}} : Json::array({i});
            const Json body = {{"FunctionName", "Set_UserInfo"},
                               {"FunctionParameter", {{"DataType", dataType}, {"Data", data}, {"Revision", i}}}};
            const auto result = client.Post("/Client/ExecuteFunction", headers, body.dump(), "application/json");
            if (!result || result->status != 200) {
                ++failures;
            }
        }
        return failures;
    };
    int failuresA = 0;
    int failuresB = 0;
    std::thread common([&] { failuresA = saver(1); });
    std::thread heroes([&] { failuresB = saver(2); });
    common.join();
    heroes.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);
    const Json doc = document(a);
    EXPECT_EQ(doc["Common"], Json({{"n", Saves - 1}}));
    EXPECT_EQ(doc["PC"], Json::array({Saves - 1}));
}

TEST_F(ServiceHttpTest, ASaveOlderThanTheStoredRevisionIsIgnored)
{
    const Player a = login("install-secret-ffff-000006");
    const auto saveRevision = [&](const Json& data, const Json& revision) {
        Json argument = {{"DataType", 8}, {"Data", data}};
        if (!revision.is_null()) {
            argument["Revision"] = revision;
        }
        return function(a, "Set_UserInfo", argument)["FunctionResult"];
    };
    // Saves without revisions replace each other until one brings a revision.
    for (int v = 1; v <= 2; ++v) {
        const Json plain = saveRevision({{"v", v}}, nullptr);
        EXPECT_EQ(plain, Json({{"DataType", 8}, {"Saved", true}, {"Revision", nullptr}}));
    }
    EXPECT_EQ(document(a)["Inventory"], Json({{"v", 2}}));
    EXPECT_TRUE(saveRevision({{"v", 5}}, 5)["Saved"].get<bool>());
    const Json late = saveRevision({{"v", 4}}, 4);
    EXPECT_FALSE(late["Saved"].get<bool>());
    EXPECT_EQ(late["Revision"], 5);
    EXPECT_EQ(document(a)["Inventory"], Json({{"v", 5}}));

    EXPECT_TRUE(saveRevision({{"v", "retry"}}, 5)["Saved"].get<bool>());
    // Once the member has a revision, a save without one counts as older.
    const Json plain = saveRevision({{"v", "plain"}}, nullptr);
    EXPECT_FALSE(plain["Saved"].get<bool>());
    EXPECT_EQ(plain["Revision"], 5);
    EXPECT_FALSE(saveRevision({{"v", 3}}, 3)["Saved"].get<bool>());
    EXPECT_EQ(document(a)["Inventory"], Json({{"v", "retry"}}));
}

TEST_F(ServiceHttpTest, BadInputsGetAClearErrorAndChangeNothing)
{
    const Player a = login("install-secret-gggg-000007");
    save(a, 1, {{"MaxRepeat", 1}});
    function(a, "Get_UserInfo");
    const std::string before = fingerprint();

    const auto saveText = [](const std::string& argument) {
        return R"({"FunctionName":"Set_UserInfo","FunctionParameter":)" + argument + "}";
    };
    struct Case {
        const char* what;
        std::string route;
        std::string body;
        int status;
        std::string error;  // the HTTP error name, or the script error for status 200
    };
    const std::string sql = "x'); DROP TABLE players; --\"";
    const Case cases[] = {
        {"malformed JSON", "/Client/ExecuteFunction", R"({"FunctionName": )", 400, "InvalidJson"},
        {"body not an object", "/Client/ExecuteFunction", "[1, 2]", 400, "InvalidJson"},
        {"DataType 0", "/Client/ExecuteFunction", saveText(R"({"DataType":0,"Data":{}})"), 200, "InvalidArgument"},
        {"DataType 13", "/Client/ExecuteFunction", saveText(R"({"DataType":13,"Data":{}})"), 200, "InvalidArgument"},
        {"DataType as text", "/Client/ExecuteFunction", saveText(R"({"DataType":"1","Data":{}})"), 200, "InvalidArgument"},
        {"DataType 1e12", "/Client/ExecuteFunction", saveText(R"({"DataType":1e12,"Data":{}})"), 200, "InvalidArgument"},
        {"DataType 1.5", "/Client/ExecuteFunction", saveText(R"({"DataType":1.5,"Data":{}})"), 200, "InvalidArgument"},
        {"Common as a list", "/Client/ExecuteFunction", saveText(R"({"DataType":1,"Data":[]})"), 200, "InvalidArgument"},
        {"PC as an object", "/Client/ExecuteFunction", saveText(R"({"DataType":2,"Data":{}})"), 200, "InvalidArgument"},
        {"Shop as a text", "/Client/ExecuteFunction", saveText(R"({"DataType":12,"Data":"{}"})"), 200, "InvalidArgument"},
        {"Data missing", "/Client/ExecuteFunction", saveText(R"({"DataType":3})"), 200, "InvalidArgument"},
        {"argument not an object", "/Client/ExecuteFunction", saveText("[1]"), 200, "InvalidArgument"},
        {"negative revision", "/Client/ExecuteFunction", saveText(R"({"DataType":3,"Data":{},"Revision":-1})"), 200,
         "InvalidArgument"},
        {"oversized body", "/Client/ExecuteFunction", saveText(R"({"DataType":3,"Data":{"x":")" +
                                                               std::string(1'100'000, 'a') + "\"}})"),
         413, "RequestTooLarge"},
        {"deeply nested Data", "/Client/ExecuteFunction",
         saveText(R"({"DataType":1,"Data":{"a":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}}"), 400,
         "InvalidJson"},
        {"unknown function", "/Client/ExecuteFunction", R"({"FunctionName":"Drop_Everything"})", 404, "FunctionNotFound"},
        {"function name not a text", "/Client/ExecuteFunction", R"({"FunctionName":7})", 400, "InvalidArgument"},
        {"coupon holding SQL", "/Client/ExecuteFunction",
         Json{{"FunctionName", "Use_Coupon"}, {"FunctionParameter", {{"Coupon", sql}}}}.dump(), 200, ""},
        {"coupon not a text", "/Client/ExecuteFunction", R"({"FunctionName":"Use_Coupon","FunctionParameter":{"Coupon":5}})",
         200, "InvalidArgument"},
        {"statistic name holding SQL", "/Client/UpdateStatistic", Json{{"StatisticName", sql}, {"Value", 1}}.dump(), 400,
         "InvalidArgument"},
        {"statistic value too big", "/Client/UpdateStatistic", R"({"StatisticName":"WeeklyPvP","Value":2147483648})", 400,
         "InvalidArgument"},
        {"statistic value as text", "/Client/UpdateStatistic", R"({"StatisticName":"WeeklyPvP","Value":"5"})", 400,
         "InvalidArgument"},
        {"display name holding SQL", "/Client/UpdateDisplayName", Json{{"DisplayName", sql}}.dump(), 400, "InvalidArgument"},
        {"page size 0", "/Client/GetLeaderboard", R"({"StatisticName":"WeeklyPvP","StartPosition":0,"MaxResultsCount":0})",
         400, "InvalidArgument"},
        {"unknown route", "/Client/DropTables", "{}", 404, "NotFound"},
        {"other player's data of nobody", "/Client/GetUserReadOnlyData", Json{{"PlayerId", sql}}.dump(), 404,
         "PlayerNotFound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = post(c.route, c.body, a.token);
        ASSERT_EQ(answer.status, c.status) << answer.body.dump();
        if (c.status != 200) {
            EXPECT_EQ(answer.body["error"], c.error);
            EXPECT_FALSE(answer.body.value("errorMessage", "").empty());
        } else if (!c.error.empty()) {
            EXPECT_EQ(answer.data()["Error"]["Error"], c.error);
            EXPECT_FALSE(answer.data()["Error"]["Message"].get<std::string>().empty());
        } else {
            EXPECT_EQ(answer.data()["FunctionResult"]["error"], "1");
        }
    }
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(ServiceHttpTest, DisplayNamesMustHaveTheGamesFormAndAreStoredAsGiven)
{
    const Player a = login("install-secret-hhhh-000008");
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"Player1234|1|501|1", true},
        {"용사홍길동|12|503|87", true},
        {"O'Brien\"; DROP TABLE players;--|1|501|1", true},
        {std::string(50, 'a') + "|1|1|1", true},
        {std::string(51, 'a') + "|1|1|1", false},
        {"|1|501|1", false},
        {"Player|1|501", false},
        {"Pla|yer|1|501|1", false},
        {"Player|x|501|1", false},
        {"Player|1|-5|1", false},
        {"Player|1|501|01", false},
        {"Player|1|501|1000000000", false},
        {"Pla\nyer|1|501|1", false},
        {"Player\x7f|1|501|1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = post("/Client/UpdateDisplayName", Json{{"DisplayName", c.name}}, a.token);
        EXPECT_EQ(answer.status, c.accepted ? 200 : 400) << answer.body.dump();
    }
    EXPECT_EQ(post("/Client/UpdateDisplayName", std::string("{\"DisplayName\":\"Bad\xC3(|1|501|1\"}"), a.token).status, 400);
    post("/Client/UpdateStatistic", Json{{"StatisticName", "WeeklyPvP"}, {"Value", 1000}}, a.token);
    const Answer board =
        post("/Client/GetLeaderboard", Json{{"StatisticName", "WeeklyPvP"}, {"StartPosition", 0}, {"MaxResultsCount", 1}},
             a.token);
    EXPECT_EQ(board.data()["Leaderboard"][0]["DisplayName"], std::string(50, 'a') + "|1|1|1");
}

TEST_F(ServiceHttpTest, TimeTitleDataAndPushTokens)
{
    const Player a = login("install-secret-iiii-000009");
    EXPECT_EQ(post("/Client/GetTime", Json::object(), a.token).data()["Time"], "2025-01-01T12:00:00Z");
    const Answer title = post("/Client/GetTitleData", Json::object(), a.token);
    EXPECT_EQ(title.data()["Data"]["ServerStatus"], R"({"ServerStatus":"0"})");
    EXPECT_EQ(title.data()["Data"]["ChatTip"], "[]");

    const Answer push = post("/Client/RegisterPushToken",
                             Json{{"DeviceToken", "device-token-1"}, {"SendConfirmation", true},
                                  {"ConfirmationMessage", "Push notifications registered successfully"}},
                             a.token);
    EXPECT_EQ(push.status, 200);
    std::optional<std::string> stored;
    storage_->transact([&](StorageTransaction& tx) { stored = tx.pushToken(a.id); });
    EXPECT_EQ(stored, "device-token-1");
}

TEST_F(ServiceHttpTest, OtherMethodsAndCompressedBodiesAreRefusedWithJson)
{
    const auto get = client_->Get("/Client/GetTime");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 404);
    EXPECT_EQ(Json::parse(get->body)["error"], "NotFound");
    const auto zipped = client_->Post("/Client/GetTime", {{"Content-Encoding", "gzip"}}, "xx", "application/json");
    ASSERT_TRUE(zipped);
    EXPECT_EQ(zipped->status, 415);
}

}  // namespace
}  // namespace server::testing

namespace server::testing {
namespace {

TEST_F(ServiceHttpTest, MangledBodiesOnEveryRouteGetAJsonAnswer)
{
    const Player a = login("install-secret-jjjj-000010");
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"/Client/ExecuteFunction", R"({"FunctionName":"Set_UserInfo","FunctionParameter":{"DataType":7,"Data":[{"Seq":1}],"Revision":3}})"},
        {"/Client/ExecuteFunction", R"({"FunctionName":"Use_Coupon","FunctionParameter":{"Coupon":"ABC"}})"},
        {"/Client/ExecuteFunction", R"({"FunctionName":"Get_Mail","RecordEvent":true})"},
        {"/Client/UpdateStatistic", R"({"StatisticName":"Best Stage","Value":100010001})"},
        {"/Client/GetLeaderboard", R"({"StatisticName":"WeeklyPvP","StartPosition":0,"MaxResultsCount":10})"},
        {"/Client/GetLeaderboardAroundPlayer", R"({"StatisticName":"WeeklyPvP","MaxResultsCount":10})"},
        {"/Client/GetUserReadOnlyData", R"({"PlayerId":"0123"})"},
        {"/Client/UpdateDisplayName", R"({"DisplayName":"Name|1|501|1"})"},
        {"/Client/RegisterPushToken", R"({"DeviceToken":"t","SendConfirmation":true})"},
        {"/Client/GetTitleData", R"({"Keys":["Version"]})"},
        {Service::LoginRoute, R"({"Credential":"install-secret-kkkk-000011","CreateAccount":false})"},
    };
    const std::string alphabet = "{}[]\":,0123456789-+.eE truefalsn\\u00ff\x01\xC3";
    std::uint32_t random = 12345;
    const auto next = [&] {
        random = random * 1'103'515'245u + 12'345u;
        return random >> 8;
    };
    for (int i = 0; i < 3000; ++i) {
        const auto& [route, seed] = seeds[next() % seeds.size()];
        std::string body = seed;
        for (int edits = 1 + static_cast<int>(next() % 4); edits > 0 && !body.empty(); --edits) {
            const size_t at = next() % body.size();
            switch (next() % 3) {
            case 0:
                body.erase(at, 1 + next() % 3);
                break;
            case 1:
                body.insert(at, 1, alphabet[next() % alphabet.size()]);
                break;
            default:
                body[at] = alphabet[next() % alphabet.size()];
                break;
            }
        }
        ServiceRequest request;
        request.route = route;
        request.body = body;
        request.sessionToken = a.token;
        const ServiceResponse response = service_->handle(request);
        ASSERT_FALSE(Json::parse(response.body, nullptr, false).is_discarded()) << body;
        ASSERT_NE(response.status, 500) << body << " -> " << response.body;
    }
}

}  // namespace
}  // namespace server::testing
