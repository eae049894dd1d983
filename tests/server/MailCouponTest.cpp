/*
 * An operator command creates mail or a coupon, and a player then reads, takes or redeems it
 * through the game functions or the outside coupon route. Mail is identified by its Seq within the
 * owner's list, which lets the game save or take from an older copy while new mail comes in.
 * Refusals take three forms: named errors for mail, numbers written as strings for the game's
 * coupons, and integer codes for the outside route.
 */
#include "ServerTestSupport.h"

namespace server::testing {
namespace {

class MailCouponTest : public ServerFixture {
protected:
    Answer outside(const std::string& key, const std::string& coupon, const std::string& id)
    {
        // The values travel in the query string with an empty body. The library's encoder escapes
        // them, so a code that contains & or = arrives whole.
        const httplib::Params params = {{"key", key}, {"coupon", coupon}, {"id", id}};
        const std::string query = httplib::detail::params_to_query_str(params);
        const auto result = client_->Post((std::string(Service::OutsideCouponRoute) + "?" + query).c_str(), "",
                                          "application/x-www-form-urlencoded");
        Answer answer;
        if (result) {
            answer.status = result->status;
            // Parsing without exceptions turns a malformed body into a discarded value, so the
            // test fails on its checks instead of being thrown out.
            answer.body = Json::parse(result->body, nullptr, false);
        }
        return answer;
    }
};

TEST_F(MailCouponTest, MailThatArrivesWhileTheGameHoldsACopySurvivesItsNextSave)
{
    const Player a = login("install-secret-mail-0001");
    EXPECT_EQ(function(a, "Get_Mail")["FunctionResult"], Json::object());

    ASSERT_EQ(command({"mail", "add", a.id, "Diamond", "200", "선물입니다", "A gift"}).exitCode, 0);
    // A reward given as digits is stored as a number, one given by name as a string.
    ASSERT_EQ(command({"mail", "add", a.id, "12", "3", "숫자 보상", "numbered"}).exitCode, 0);
    const Json first = function(a, "Get_Mail")["FunctionResult"]["Mail"];
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["Reward"], "Diamond");
    EXPECT_EQ(first[0]["RewardAmount"], 200);
    EXPECT_EQ(first[0]["Msg"], "선물입니다");
    EXPECT_EQ(first[0]["Msg_En"], "A gift");
    EXPECT_EQ(first[1]["Reward"], 12);
    EXPECT_LT(first[0]["Seq"].get<int>(), first[1]["Seq"].get<int>());

    // Mail arrives after the game's read; the game then saves its list with the first mail taken.
    ASSERT_EQ(command({"mail", "add", a.id, "Gold", "5000", "늦은 메일", "late"}).exitCode, 0);
    // The saved list lacks two mails for different reasons: the Diamond one was taken, the Gold
    // one was never seen. Only the Gold one may come back.
    save(a, 7, Json::array({first[1]}));
    const Json second = function(a, "Get_Mail")["FunctionResult"]["Mail"];
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], first[1]);
    EXPECT_EQ(second[1]["Reward"], "Gold");
    EXPECT_GT(second[1]["Seq"].get<int>(), first[1]["Seq"].get<int>());
    EXPECT_EQ(document(a)["Mail"], second);

    EXPECT_EQ(command({"mail", "add", "NOBODY", "Gold", "1", "x", "x"}).exitCode, 1);
    EXPECT_EQ(command({"mail", "add", a.id, "Gold", "-1", "x", "x"}).exitCode, 1);
}

TEST_F(MailCouponTest, TakingAMailAnswersItOnceAndLeavesMailAddedMeanwhile)
{
    const Player a = login("install-secret-mail-0002");
    const Player b = login("install-secret-mail-0003");
    ASSERT_EQ(command({"mail", "add", a.id, "Diamond", "200", "선물", "gift"}).exitCode, 0);
    ASSERT_EQ(command({"mail", "add", a.id, "Gold", "7", "금", "gold"}).exitCode, 0);
    const Json listed = function(a, "Get_Mail")["FunctionResult"]["Mail"];
    ASSERT_EQ(listed.size(), 2u);
    const int seq = listed[0]["Seq"].get<int>();

    ASSERT_EQ(command({"mail", "add", a.id, "Volt", "9", "늦은", "late"}).exitCode, 0);
    // This runs before a takes the mail, since afterwards the same error would prove nothing about
    // ownership.
    EXPECT_EQ(function(b, "Take_Mail", {{"Seq", seq}})["Error"]["Error"], "MailNotFound");  // not b's mail
    const Json taken = function(a, "Take_Mail", {{"Seq", seq}});
    EXPECT_EQ(taken["FunctionResult"]["Mail"], listed[0]);
    // A mail already taken gets the same answer as one that never existed; a Seq of the wrong type
    // has its own error.
    EXPECT_EQ(function(a, "Take_Mail", {{"Seq", seq}})["Error"]["Error"], "MailNotFound");
    EXPECT_EQ(function(a, "Take_Mail", {{"Seq", "x"}})["Error"]["Error"], "InvalidArgument");

    const Json left = function(a, "Get_Mail")["FunctionResult"]["Mail"];
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], listed[1]);
    EXPECT_EQ(left[1]["Reward"], "Volt");
}

TEST_F(MailCouponTest, TheMailCommandRefusesRewardsThatNeedAnItemId)
{
    const Player a = login("install-secret-mail-0004");
    // Numbers 17 to 20 are refused as the names are, and the neighbours 16 and 21 are accepted,
    // which fixes both ends of the range.
    for (const char* reward : {"Weapon", "Symbol", "Hero", "Relic", "17", "18", "19", "20"}) {
        EXPECT_EQ(command({"mail", "add", a.id, reward, "1", "x", "x"}).exitCode, 1) << reward;
    }
    EXPECT_EQ(command({"mail", "add", a.id, "16", "1", "x", "x"}).exitCode, 0);
    EXPECT_EQ(command({"mail", "add", a.id, "21", "1", "x", "x"}).exitCode, 0);
    EXPECT_EQ(function(a, "Get_Mail")["FunctionResult"]["Mail"].size(), 2u);
}

TEST_F(MailCouponTest, ACouponWorksOncePerPlayerAndNotPastItsLimit)
{
    // Two entries with the same reward must come back as two, not joined into one of 150.
    const Json rewards = Json::array({{{"Reward", "Diamond"}, {"RewardAmount", 100}}, {{"Reward", "Diamond"}, {"RewardAmount", 50}}});
    ASSERT_EQ(command({"coupon", "add", "WELCOME", "2", rewards.dump()}).exitCode, 0);
    EXPECT_EQ(command({"coupon", "add", "WELCOME", "2", rewards.dump()}).exitCode, 1);
    // An entry without an amount is refused when the coupon is created, not when it is used.
    EXPECT_EQ(command({"coupon", "add", "BROKEN", "2", "[{\"Reward\":1}]"}).exitCode, 1);

    const Player a = login("install-secret-coupon-0001");
    const Player b = login("install-secret-coupon-0002");
    const Player c = login("install-secret-coupon-0003");
    const auto use = [&](const Player& p, const std::string& code) {
        return function(p, "Use_Coupon", {{"Coupon", code}})["FunctionResult"];
    };
    const Json accepted = use(a, "WELCOME");
    EXPECT_EQ(accepted["error"], "0");
    // Rewards arrives as a string that holds JSON, so it is parsed a second time, and the list
    // sits under another Rewards key inside it.
    EXPECT_EQ(Json::parse(accepted["Rewards"].get<std::string>()), Json({{"Rewards", rewards}}));
    // One use is still left at this point, so 2 means that this player has already used the code.
    // Player c later gets 3 because a and b have spent both uses.
    EXPECT_EQ(use(a, "WELCOME")["error"], "2");
    EXPECT_EQ(use(b, "WELCOME")["error"], "0");
    EXPECT_EQ(use(c, "WELCOME")["error"], "3");
    // The right spelling would give 3 by now, so 1 shows that case matters and the code is
    // unknown.
    EXPECT_EQ(use(c, "welcome")["error"], "1");
    EXPECT_EQ(command({"coupon", "show", "WELCOME"}).output.find("used 2 of 2") != std::string::npos, true);
}

TEST_F(MailCouponTest, TheOutsideCouponRouteChecksItsKeyAndAnswersItsOwnForm)
{
    const Player a = login("install-secret-outside-01");
    // Sent unescaped, this code would be cut to EVENT and add a second key parameter.
    const std::string code = "EVENT&key=x=1";
    ASSERT_EQ(command({"coupon", "add", code, "5", R"([{"Reward":"HeroStone","RewardAmount":7}])", "--outside",
                       "--benefit", "영웅석 7개"})
                  .exitCode,
              0);

    const Answer wrongKey = outside("fedcba9876543210", code, a.id);
    EXPECT_EQ(wrongKey.status, 403);
    EXPECT_EQ(wrongKey.body["result"], 0);

    // Succeeds after the refused call above, so a wrong key does not use up the player's one
    // redemption.
    const Answer used = outside("0123456789abcdef", code, a.id);
    ASSERT_EQ(used.status, 200);
    EXPECT_EQ(used.body["result"], 1);
    EXPECT_EQ(used.body["benefit"], "영웅석 7개");
    // The library compares numbers across types, so an integer 7 in the reply would match as well.
    EXPECT_EQ(used.body["items"], Json::array({{{"item_code", "HeroStone"}, {"item_count", 7.0}}}));

    const Answer again = outside("0123456789abcdef", code, a.id);
    EXPECT_EQ(again.body["result"], 0);
    EXPECT_EQ(again.body["error_code"], 2);
    EXPECT_FALSE(again.body["error_msg"].get<std::string>().empty());
    EXPECT_EQ(outside("0123456789abcdef", "EVENT", a.id).body["error_code"], 1);
    // An unknown player is reported in the body's error code, apart from the code for an unknown
    // coupon.
    EXPECT_EQ(outside("0123456789abcdef", code, "NOBODY").body["error_code"], 404);
    // An outside code is not a back-end coupon.
    EXPECT_EQ(function(a, "Use_Coupon", {{"Coupon", code}})["FunctionResult"]["error"], "1");
}

}  // namespace
}  // namespace server::testing
