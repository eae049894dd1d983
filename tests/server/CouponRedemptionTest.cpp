// "Use_Coupon" over HTTP with the outside coupon service played by a small endpoint of the test.

#include <mutex>
#include <thread>
#include <vector>

#include "ServerTestSupport.h"
#include "server/CouponRewards.h"
#include "server/OutsideCouponService.h"

namespace server::testing {
namespace {

// Looked for in two places: each outside request must carry it as "key", and the log must not
// contain it.
constexpr const char* OutsideKey = "a1b2c3d4e5f60718";

/// The outside coupon service: records every request and answers with the status and body the test set.
class OutsideStandIn {
public:
    // One request as it arrived. The target keeps the query percent-encoded, while params holds
    // the decoded values, so a test can check both the encoding and its meaning.
    struct Seen {
        std::string target;
        std::multimap<std::string, std::string> params;
        std::string body;
    };

    OutsideStandIn()
    {
        // Runs on the HTTP library's threads while the test thread sets answers and reads
        // requests, so the lock covers the record and the reply together.
        http_.Post(OutsideCouponService::UsePath, [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex_);
            seen_.push_back({request.target, {request.params.begin(), request.params.end()}, request.body});
            response.status = status_;
            response.set_content(body_, "application/json");
        });
        // The system picks a free port, so the test does not depend on a fixed one. The port is
        // known before the thread starts.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        // Without this wait, a stop() right after construction could come before the server runs,
        // have no effect, and leave join() waiting.
        while (!http_.is_running()) {
            std::this_thread::yield();
        }
    }
    ~OutsideStandIn() { stop(); }

    // Can be called twice: a test may stop the endpoint itself and the destructor then calls this
    // again, when the thread is no longer joinable.
    void stop()
    {
        http_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    void answer(int status, const std::string& body)
    {
        // Status and body change under one lock, so a request cannot get the new status with the
        // old body.
        const std::lock_guard lock(mutex_);
        status_ = status;
        body_ = body;
    }
    void answer(const Json& body) { answer(200, body.dump()); }
    // Returns a copy made under the lock, so the caller can walk it while further requests are
    // recorded.
    std::vector<Seen> seen()
    {
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    int port() const { return port_; }

private:
    httplib::Server http_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    int status_ = 200;
    std::string body_ = "{}";
    int port_ = -1;
};

// The service's acceptance reply: "result" is the number 1 and "items" holds what to grant.
Json accepted(const Json& items)
{
    return {{"result", 1}, {"error_code", 0}, {"error_msg", ""}, {"benefit", ""}, {"items", items}};
}

class CouponRedemptionTest : public ServerFixture {
protected:
    CouponRedemptionTest()
    {
        // The base fixture's server is replaced because the coupon address depends on the
        // endpoint's port. The member outside_ is already constructed when this body runs, so the
        // port is known.
        stopServer();
        ServiceConfig config;
        config.outsideCouponUrl = "http://127.0.0.1:" + std::to_string(outside_.port()) + "/";
        config.outsideCouponKey = OutsideKey;
        startServer(config);
        // The lock is there because log lines can come from a thread other than the test's. Lines
        // are joined without a separator, which is enough for substring searches.
        service_->setLog([this](const std::string& line) {
            const std::lock_guard lock(logMutex_);
            log_ += line;
        });
    }

    Json use(const Player& player, const std::string& code)
    {
        return function(player, "Use_Coupon", {{"Coupon", code}})["FunctionResult"];
    }
    // "Rewards" in the reply is a string that itself holds JSON, with the list under a second
    // "Rewards" key, hence the extra parse.
    static Json rewardsOf(const Json& reply) { return Json::parse(reply["Rewards"].get<std::string>())["Rewards"]; }
    // Reads the stored rows straight from the storage, so the check does not rely on what the
    // server replied.
    std::vector<CouponGrant> grants(const Player& player)
    {
        std::vector<CouponGrant> rows;
        storage_->transact([&](StorageTransaction& tx) { rows = tx.couponGrants(player.id); });
        return rows;
    }

    OutsideStandIn outside_;
    std::mutex logMutex_;
    std::string log_;
};

TEST_F(CouponRedemptionTest, TwoPlayersRedeemOneOutsideCodeOnceEachAndTheGrantsAreStored)
{
    const Player a = login("install-secret-outside-a01");
    const Player b = login("install-secret-outside-b01");
    // Of these six items only the first two can be granted. The others have an unknown name, a
    // name that is not grantable, a negative count and a count given as text; they are skipped
    // without failing the whole coupon.
    outside_.answer(accepted(Json::array({{{"item_code", "Diamond"}, {"item_count", 100}},
                                          {{"item_code", "Diamond"}, {"item_count", 50.5}},
                                          {{"item_code", "NoSuchItem"}, {"item_count", 5}},
                                          {{"item_code", "Hero"}, {"item_count", 1}},
                                          {{"item_code", "Gold"}, {"item_count", -1}},
                                          {{"item_code", "Gold"}, {"item_count", "7"}}})));
    // The two Diamond entries stay separate and in order; they are not summed to 150.5.
    const Json granted = Json::array({{{"Reward", "Diamond"}, {"RewardAmount", 100.0}},
                                      {{"Reward", "Diamond"}, {"RewardAmount", 50.5}}});

    const Json first = use(a, "SPRING2025");
    ASSERT_EQ(first["error"], "0") << first.dump();
    EXPECT_EQ(rewardsOf(first), granted);
    // The second try by the same player ends with error 2, while the same code still works for the
    // other player below.
    const Json again = use(a, "SPRING2025");
    EXPECT_EQ(again["error"], "2");
    EXPECT_FALSE(again["error_msg"].get<std::string>().empty());
    EXPECT_EQ(outside_.seen().size(), 1u);  // a code this player redeemed is not asked for again
    EXPECT_EQ(rewardsOf(use(b, "SPRING2025")), granted);

    const auto seen = outside_.seen();
    // Three redemptions but two requests: the first of each player. The loop relies on this order
    // to match index 0 with the first player and index 1 with the second.
    ASSERT_EQ(seen.size(), 2u);
    for (size_t i = 0; i < seen.size(); ++i) {
        // The player is the token's, the key the server's own; the form body is empty.
        EXPECT_EQ(seen[i].params, (std::multimap<std::string, std::string>{
                                      {"coupon", "SPRING2025"}, {"id", i == 0 ? a.id : b.id}, {"key", OutsideKey}}));
        EXPECT_EQ(seen[i].body, "");
    }
    for (const Player& p : {a, b}) {
        const auto rows = grants(p);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].code, "SPRING2025");
        EXPECT_EQ(rows[0].source, "outside");
        EXPECT_EQ(Json::parse(rows[0].rewardsJson), granted);
    }
    // The skipped item must be traceable in the log.
    EXPECT_NE(log_.find("NoSuchItem"), std::string::npos);
    EXPECT_EQ(log_.find(OutsideKey), std::string::npos);
}

TEST_F(CouponRedemptionTest, ACodeHoldingQuerySignsReachesTheOutsideServiceAsOneValue)
{
    const Player a = login("install-secret-outside-c01");
    // Left unencoded, the "&" would end the coupon value and "key=x=1" would become a second key
    // parameter. The counts of 1 below rule that out.
    const std::string code = "EVENT&key=x=1 %+한";
    outside_.answer(accepted(Json::array({{{"item_code", "Gold"}, {"item_count", 10}}})));
    EXPECT_EQ(use(a, code)["error"], "0");
    const auto seen = outside_.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].params.count("coupon"), 1u);
    EXPECT_EQ(seen[0].params.find("coupon")->second, code);
    EXPECT_EQ(seen[0].params.count("key"), 1u);
    EXPECT_EQ(seen[0].params.find("key")->second, OutsideKey);
    // The raw target shows the encoding itself: space is %20, "%" is %25, "+" is %2B, and the
    // Hangul letter is its three UTF-8 bytes. The closing "&id=" proves that the value ends there.
    EXPECT_NE(seen[0].target.find("coupon=EVENT%26key%3Dx%3D1%20%25%2B%ED%95%9C&id="), std::string::npos)
        << seen[0].target;
}

TEST_F(CouponRedemptionTest, OutsideRefusalsAndFailuresGrantNothing)
{
    const Player a = login("install-secret-outside-d01");
    struct Case {
        const char* what;
        int status;
        std::string body;
        const char* error;
        const char* message;  // the expected error_msg, or "" for any non-empty text
    };
    // Error 4 is a readable refusal, 5 a reply that cannot be used, and 6 an acceptance that
    // leaves nothing to grant. The 500 row carries an accepting body, so the status alone must
    // fail it. The count 1e400 is beyond the range of a double.
    const Case cases[] = {
        {"refused with its own message", 200, R"({"result":0,"error_code":2,"error_msg":"기간이 지난 쿠폰입니다."})", "4",
         "기간이 지난 쿠폰입니다."},
        {"refused without a message", 200, R"({"result":3})", "4", ""},
        {"server error", 500, R"({"result":1,"items":[]})", "5", ""},
        {"not JSON", 200, "<html>busy</html>", "5", ""},
        {"an amount too large to read", 200, R"({"result":1,"items":[{"item_code":"Gold","item_count":1e400}]})", "5", ""},
        {"result as text", 200, R"({"result":"1","items":[]})", "5", ""},
        {"accepted without items", 200, R"({"result":1})", "5", ""},
        {"accepted with nothing grantable", 200, R"({"result":1,"items":[{"item_code":"None","item_count":1}]})", "6",
         ""},
    };
    const std::string before = fingerprint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        outside_.answer(c.status, c.body);
        // The same code is used in each round, so a failed try must not mark it as redeemed;
        // otherwise later rows would return error 2.
        const Json reply = use(a, "WINTER");
        EXPECT_EQ(reply["error"], c.error);
        EXPECT_FALSE(reply.contains("Rewards"));
        if (*c.message != '\0') {
            EXPECT_EQ(reply["error_msg"], c.message);
        } else {
            EXPECT_FALSE(reply["error_msg"].get<std::string>().empty());
        }
    }
    outside_.stop();
    EXPECT_EQ(use(a, "WINTER")["error"], "5");  // nothing listens any more
    // One comparison covers all the rounds and the try without a listener.
    EXPECT_EQ(fingerprint(), before);
    EXPECT_NE(log_.find("no reply"), std::string::npos);
}

TEST_F(CouponRedemptionTest, TheOwnTableDecidesItsCodesWithoutAskingOutside)
{
    const Json rewards = Json::array({{{"Reward", "HeroStone"}, {"RewardAmount", 7}}});
    ASSERT_EQ(command({"coupon", "add", "OWN", "5", rewards.dump()}).exitCode, 0);
    // Bad rewards are refused when the coupon is added: two for their reward name, one for its
    // negative amount.
    EXPECT_EQ(command({"coupon", "add", "BAD1", "5", R"([{"Reward":"Sword","RewardAmount":1}])"}).exitCode, 1);
    EXPECT_EQ(command({"coupon", "add", "BAD2", "5", R"([{"Reward":"Weapon","RewardAmount":1}])"}).exitCode, 1);
    EXPECT_EQ(command({"coupon", "add", "BAD3", "5", R"([{"Reward":"Gold","RewardAmount":-3}])"}).exitCode, 1);
    const Player a = login("install-secret-outside-e01");
    const Json reply = use(a, "OWN");
    ASSERT_EQ(reply["error"], "0");
    EXPECT_EQ(rewardsOf(reply), Json::array({{{"Reward", "HeroStone"}, {"RewardAmount", 7.0}}}));
    EXPECT_EQ(use(a, "OWN")["error"], "2");
    // An empty code and one of 129 characters both end with error 1, before the outside service is
    // asked.
    EXPECT_EQ(use(a, "")["error"], "1");
    EXPECT_EQ(use(a, std::string(129, 'x'))["error"], "1");
    EXPECT_TRUE(outside_.seen().empty());
    const auto rows = grants(a);
    ASSERT_EQ(rows.size(), 1u);
    // The source tells a grant from the own table apart from one stored as "outside".
    EXPECT_EQ(rows[0].source, "backend");
}

TEST(CouponRewardsTest, OnlyNamesTheGameGrantsWithoutAnIdAndFiniteAmountsOfZeroOrMore)
{
    for (const char* name : {"Gold", "Diamond", "HeroStone", "WeaponBox_CBA", "VoltLarge", "Resurrection", "EventKey",
                             "Buff4", "Frame"}) {
        EXPECT_TRUE(CouponRewards::grantable(name)) << name;
    }
    // Names must match exactly: a lower-case first letter, a trailing space or an added digit is
    // enough to refuse one. "EventKey" passes above but "EventKey2" does not.
    for (const char* name : {"", "None", "gold", "Gold ", "Weapon", "Hero", "StarPoint", "EventKey2", "Package_Daily",
                             "DiamondSubcribe", "Max", "1"}) {
        EXPECT_FALSE(CouponRewards::grantable(name)) << name;
    }
    EXPECT_TRUE(CouponRewards::validAmount(Json(0)));
    EXPECT_TRUE(CouponRewards::validAmount(Json(2.5)));
    EXPECT_FALSE(CouponRewards::validAmount(Json(-0.5)));
    EXPECT_FALSE(CouponRewards::validAmount(Json(std::numeric_limits<double>::infinity())));
    // NaN compares false with everything, so a bare "less than zero" check would let it through.
    EXPECT_FALSE(CouponRewards::validAmount(Json(std::nan(""))));
    EXPECT_FALSE(CouponRewards::validAmount(Json("5")));
}

}  // namespace
}  // namespace server::testing
