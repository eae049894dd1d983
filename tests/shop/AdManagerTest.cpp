// The rewarded-advert service over the three scripted stand-in networks: fallback order, the toast,
// the advert remover, replaced requests and what each network pays for.

#include <gtest/gtest.h>

#include "ShopTestSupport.h"
#include "account/SC_Shop.h"
#include "data/Table_DailyMission.h"
#include "services/AdNetworkAStandIn.h"
#include "services/AdNetworkBStandIn.h"
#include "services/AdNetworkCStandIn.h"
#include "services/Services.h"
#include "shop/AdManager.h"

namespace {

using services::AdOutcome;

class AdManagerTest : public shoptest::ShopTest {
protected:
    services::Services& hub() { return services::Services::of(world()); }

    /// Fills of the first load of A and B, C ready or not; each network's advert takes its own time
    /// (A 3 s, B 6 s, C 9 s) so the reward's time tells which one played.
    AdManager& Start(bool aFills, bool bFills, bool cFills, bool firstA = false)
    {
        hub().adNetworkAStandIn().script().setDefaultFill(aFills);
        hub().adNetworkBStandIn().script().setDefaultFill(bFills);
        hub().adNetworkCStandIn().script().setDefaultFill(cFills);
        Timings(hub().adNetworkAStandIn(), 3.0);
        Timings(hub().adNetworkBStandIn(), 6.0);
        Timings(hub().adNetworkCStandIn(), 9.0);
        AdManager& ads = world().createObject("AdManager").addComponent<AdManager>();
        ads.ShowFirstNetworkA(firstA);
        stepSeconds(1.5);  // loads done
        return ads;
    }
    template <class N>
    static void Timings(N& network, double advert)
    {
        services::AdTimings t;
        t.advertSeconds = advert;
        t.skipSeconds = 1.0;
        network.setTimings(t);
    }
    /// Requests an advert whose reward counts `runs`; returns the seconds until it ran (-1: never in 12 s).
    double Request(AdManager& ads, int& runs)
    {
        ads.Show_Ad(engine::Action<>([&runs] { ++runs; }));
        const double start = world().clock().time();
        for (int frame = 0; frame < 60 * 12; ++frame) {
            stepFrames(1);
            if (runs > 0) {
                return world().clock().time() - start;
            }
        }
        return -1.0;
    }
};

TEST_F(AdManagerTest, FallsBackFromThePreferredNetworkToTheOtherThenToC)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    struct Case {
        bool a, b, c, firstA;
        double low, high;  // when the reward runs
    } cases[] = {
        {false, true, true, true, 5.9, 6.2},   // A preferred, not loaded: B
        {true, true, true, false, 5.9, 6.2},   // B preferred
        {true, true, true, true, 2.9, 3.2},    // A preferred and loaded
        {false, false, true, false, 8.9, 9.2}, // neither: C
    };
    for (const Case& c : cases) {
        AdManager& ads = Start(c.a, c.b, c.c, c.firstA);
        int runs = 0;
        const double after = Request(ads, runs);
        EXPECT_GE(after, c.low) << c.a << c.b << c.c << c.firstA;
        EXPECT_LE(after, c.high) << c.a << c.b << c.c << c.firstA;
        EXPECT_EQ(runs, 1);
        world().destroyImmediate(ads.gameObject());
        stepFrames(1);
    }
}

TEST_F(AdManagerTest, NoNetworkReadyGivesExactlyOneToastAndNoReward)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    AdManager& ads = Start(false, false, false);
    int runs = 0;
    ads.Show_Ad(engine::Action<>([&runs] { ++runs; }));
    EXPECT_EQ(ads.CanGetReward(), AdManager::NoAdvert);
    stepFrames(1);
    EXPECT_EQ(Toast(), AdManager::NotReadyText);
    EXPECT_EQ(ads.CanGetReward(), AdManager::Nothing);
    stepSeconds(12.0);
    EXPECT_EQ(runs, 0);
}

TEST_F(AdManagerTest, SkippedAdvertsPayNothingOnAnyNetworkAndCShowsNoToast)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    for (int network : {2, 0, 1}) {  // C first: its placement loads once, when it starts
        AdManager& ads = Start(network == 0, network == 1, network == 2, network == 0);
        hub().adNetworkAStandIn().script().queueShows({AdOutcome::Skipped});
        hub().adNetworkBStandIn().script().queueShows({AdOutcome::Skipped});
        hub().adNetworkCStandIn().script().queueShows({AdOutcome::Skipped});
        int runs = 0;
        EXPECT_LT(Request(ads, runs), 0.0) << network;
        EXPECT_EQ(runs, 0) << network;
        EXPECT_EQ(Toast(), "") << network;
        world().destroyImmediate(ads.gameObject());
        stepFrames(1);
    }
}

TEST_F(AdManagerTest, WithTheAdvertRemoverTheRewardRunsNextFrameAndCountsTheMission)
{
    LoadShopTables(Weapons());
    SC_UserInfo& account = ShopAccount(0.0);
    account.Shop = std::make_shared<SC_Shop>();
    account.Shop->Package30DaysTime1 = ServerInfo::ServerTime().AddDays(3);
    LoadTable<Table_DailyMission>("Table_DailyMission",
                                  combattest::TableText("table_dailymission", R"({"ID":7,"Purpose":"ShowAD","Count":5,)"
                                                                              R"("RewardType":"Diamond","RewardAmount":10,"Step":0})"));
    SC_DailyMission daily;
    daily.ID = 7;
    account.Missions->DailyMission = {daily};
    AdManager& ads = Start(true, true, true);
    int runs = 0;
    ads.Show_Ad(engine::Action<>([&runs] { ++runs; }));
    EXPECT_EQ(runs, 0);
    stepFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(account.Missions->DailyMission[0].Count, 1);
}

TEST_F(AdManagerTest, ASecondRequestBeforeTheFirstReportsReplacesItsAction)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    AdManager& ads = Start(true, true, true, true);
    int first = 0;
    int second = 0;
    ads.Show_Ad(engine::Action<>([&first] { ++first; }));
    ads.Show_Ad(engine::Action<>([&second] { ++second; }));
    stepSeconds(10.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
