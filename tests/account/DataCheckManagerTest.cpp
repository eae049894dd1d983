// The per-second refresh: the daily reset, the EventKey2 refills, the badges and the subscription
// payout during play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "account/DataCheckManager.h"
#include "account/DiamondSubscription.h"
#include "account/InGameMenuBase.h"
#include "data/Table_Shop.h"

namespace {

using accounttest::AccountTest;
using accounttest::FilledAccount;
using accounttest::RecordedBackend;
using engine::DateTime;
using S = eServerSave;

/// A HUD, menu or shop page with real badge objects.
template <class Base>
class BadgeOwner : public Base {
public:
    // The base class wakes first, then twelve hidden badges are appended, so the index constants
    // used with Shown find real objects. A badge that shows later was therefore switched on by the
    // refresh and not by its creation.
    void Awake() override
    {
        Base::Awake();
        for (int i = 0; i < 12; ++i) {
            engine::SceneObject& badge = this->world().createObject("Badge" + std::to_string(i));
            badge.setActive(false);
            this->gos_noti.emplace_back(&badge);
        }
    }
    bool Shown(std::size_t index) const { return this->gos_noti[index]->activeSelf(); }
};
using Hud = BadgeOwner<InGameUIMgrBase>;
using Menu = BadgeOwner<InGameMenuBase>;
using ShopPage = BadgeOwner<Menu_ShopBase>;

class DataCheckManagerTest : public AccountTest {
protected:
    // Sets up a noon at which nothing is due: the reset and the advert times lie at the next
    // midnight, attendance was taken this morning, no subscription days are left and no save is
    // marked. Each test then changes just the values it is about, so any other badge or save mark
    // points to a side effect.
    DataCheckManagerTest()
    {
        ServerInfo::Instance()->m_UserInfo = FilledAccount();
        Now(DateTime(2023, 3, 4, 12, 0, 0, 0));
        SC_Common& common = Common();
        common.DailyMissionResetTime = DateTime(2023, 3, 5);
        common.AttendanceTime = DateTime(2023, 3, 4, 8, 0, 0, 0);
        common.EventKey = 0.0;
        // 3 is the value the counter has after the refill at hour nine, so no further refill falls
        // due at noon.
        common.FillEventKey2 = 3;
        Shop().Package30Days2Step = 0;
        for (SC_Drawlots& draw : common.list_Drawlots) {
            draw.ADTime = DateTime(2023, 3, 5);
        }
        Shop().DiaADTime = DateTime(2023, 3, 5);
        Shop().GoldADTime = DateTime(2023, 3, 5);
        // Save marks live in static state of ServerSaveBase and not in this fixture, so they are
        // cleared here to make Pending() start empty.
        ServerSaveBase::Clear_ServerSave();
    }

    // ServerTime() hands out a reference, so this assignment moves the one clock that the refresh
    // reads.
    static void Now(DateTime now) { ServerInfo::ServerTime() = now; }
    SC_Shop& Shop() { return *Account().Shop; }

    // The first pass has already run when this returns. Account values and the HUD that this pass
    // should see must be in place before the call, while actions added to the returned object can
    // first run in a later pass.
    DataCheckManager& StartRefresh()
    {
        auto& refresh = world().createObject("DataCheckManager").addComponent<DataCheckManager>();
        stepFrames(1);  // Start: the first pass
        return refresh;
    }
    Hud& AddHud() { return world().createObject("HUD").addComponent<Hud>(); }

    /// The section numbers of every save that reached the back-end so far.
    std::vector<int> Sent() { return backend.SentSections(); }

    RecordedBackend backend{world()};
};

TEST_F(DataCheckManagerTest, MidnightResetsTheDailyMissionsAndGivesTheFirstRefill)
{
    AddHud();
    SC_Common& common = Common();
    // Half a second before midnight, so the one second stepped below ends at 00:00:00.5 on 5 March
    // and crosses the reset time once.
    Now(DateTime(2023, 3, 4, 23, 59, 59, 500));
    // A leftover balance tells replacing from adding: the refill of 2 must leave 2.0, where adding
    // would leave 7.0.
    common.EventKey2 = 5.0;
    Account().Missions->DailyMission.at(0).Count = 7;
    Account().Missions->DailyMission.at(0).GetReward = true;
    DataCheckManager& refresh = StartRefresh();
    int redraws = 0;
    refresh.Add_RefreshAction("DailyMission", [&redraws] { ++redraws; });
    // The odd step of 100 shows which callback ran: 1 means the first was kept, 100 that it was
    // replaced, and 101 that both ran.
    refresh.Add_RefreshAction("DailyMission", [&redraws] { redraws += 100; });  // the first one stays
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(common.FillEventKey2, 3);

    stepSeconds(1.0);
    EXPECT_EQ(redraws, 1);
    // The reset time moves on to the next midnight, which is what keeps the following passes of
    // the same day from resetting again.
    EXPECT_EQ(common.DailyMissionResetTime, DateTime(2023, 3, 6));
    for (const SC_DailyMission& mission : Account().Missions->DailyMission) {
        EXPECT_EQ(mission.Count, 0);
        EXPECT_FALSE(mission.GetReward);
    }
    // The same pass gives the day's first refill, replacing the balance.
    EXPECT_EQ(common.FillEventKey2, 1);
    EXPECT_EQ(common.EventKey2, 2.0);
    // Comparing the whole list also proves that no section besides Mission and Common was marked.
    EXPECT_EQ(Pending(), (std::vector<S>{S::a6_Mission, S::a1_Common}));
    EXPECT_TRUE(Sent().empty()) << "only the subscription payout flushes at once";

    // Three more seconds on the new day must change nothing, neither the redraw count nor the
    // balance.
    stepSeconds(3.0);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(common.EventKey2, 2.0);
}

TEST_F(DataCheckManagerTest, RefillsComeAtHoursThreeAndNineOnceEach)
{
    const Hud& hud = AddHud();
    SC_Common& common = Common();
    // 1 is the counter's value after the midnight refill, so the one at hour three is next.
    common.FillEventKey2 = 1;
    common.EventKey2 = 0.0;
    // One second before the hour. The single frame of StartRefresh does not reach 03:00, so the
    // badge stays off with a balance of 0.
    Now(DateTime(2023, 3, 4, 2, 59, 59, 0));
    StartRefresh();
    EXPECT_FALSE(hud.Shown(InGameUIMgrBase::EventKey2Badge));

    stepSeconds(5.0);  // 03:00:00 to 03:00:04
    EXPECT_EQ(common.FillEventKey2, 2);
    // The seconds after 03:00 each get a pass too, yet the balance is 2.0 and not more, because
    // the counter has moved to 2 and closes this refill.
    EXPECT_EQ(common.EventKey2, 2.0);
    EXPECT_TRUE(hud.Shown(InGameUIMgrBase::EventKey2Badge));
    EXPECT_EQ(Pending(), (std::vector<S>{S::a1_Common}));

    Now(DateTime(2023, 3, 4, 4, 0, 0, 0));  // past hour 3 with F 2: nothing until 09:00
    stepSeconds(2.0);
    EXPECT_EQ(common.EventKey2, 2.0);
    Now(DateTime(2023, 3, 4, 9, 0, 0, 0));
    stepSeconds(3.0);
    EXPECT_EQ(common.FillEventKey2, 3);
    // This refill adds to the balance, 2.0 + 2 = 4.0, unlike the one at midnight, which replaces
    // it.
    EXPECT_EQ(common.EventKey2, 4.0);

    // An emptied balance must switch the badge off again at the next pass, without any refill
    // being involved.
    common.EventKey2 = 0.0;
    stepSeconds(1.0);
    EXPECT_FALSE(hud.Shown(InGameUIMgrBase::EventKey2Badge));
}

TEST_F(DataCheckManagerTest, NothingRunsAtTimeScaleZeroAndAMissedResetRunsOnceOnResume)
{
    SC_Common& common = Common();
    DataCheckManager& refresh = StartRefresh();
    int redraws = 0;
    refresh.Add_RefreshAction("DailyMission", [&redraws] { ++redraws; });

    // The scale stops the passes but not the server clock, which can move on while the refresh
    // stands still.
    setTimeScale(0.0f);
    Now(DateTime(2023, 3, 7, 15, 0, 0, 0));  // a long pause: the reset time is days behind
    stepSeconds(5.0);
    EXPECT_EQ(redraws, 0);
    // The old reset time is still there, so the missed reset is put off and not lost.
    EXPECT_EQ(common.DailyMissionResetTime, DateTime(2023, 3, 5));

    setTimeScale(1.0f);
    // Four seconds leave room for several passes, so a count of 1 shows that the passed midnights
    // are made up by a single reset.
    stepSeconds(4.0);
    EXPECT_EQ(redraws, 1);
    // The next reset is taken from the present day, 7 March plus one, and not from the old value,
    // which would give 6 March and set off another reset at the next pass.
    EXPECT_EQ(common.DailyMissionResetTime, DateTime(2023, 3, 8));
}

TEST_F(DataCheckManagerTest, DaysAreWholeDatesNotDaysOfTheYear)
{
    const Hud& hud = AddHud();
    SC_Common& common = Common();
    // A year ahead on the same day of the year is not today.
    common.DailyMissionResetTime = DateTime(2024, 3, 4);
    // 4 March is day 63 in both 2022 and 2023. A comparison by day of the year would take this
    // attendance for today's and keep the badge hidden.
    common.AttendanceTime = DateTime(2022, 3, 4, 8, 0, 0, 0);
    DataCheckManager& refresh = StartRefresh();
    int redraws = 0;
    refresh.Add_RefreshAction("DailyMission", [&redraws] { ++redraws; });
    stepSeconds(2.0);
    // A reset time that lies ahead, however far, must not set off a reset.
    EXPECT_EQ(redraws, 0);
    EXPECT_TRUE(hud.Shown(InGameUIMgrBase::AttendanceBadge)) << "last year's attendance is not today's";

    // One second after midnight is still today, so the hour of the attendance does not matter,
    // only its date.
    common.AttendanceTime = DateTime(2023, 3, 4, 0, 0, 1, 0);
    stepSeconds(1.0);
    EXPECT_FALSE(hud.Shown(InGameUIMgrBase::AttendanceBadge));
}

// Of the four runs only the third counts: the first comes before the action is added, the second
// names another key and the last follows the removal. Running a key that has no action does
// nothing.
TEST_F(DataCheckManagerTest, RegisteredActionsRunByKey)
{
    DataCheckManager& refresh = StartRefresh();
    EXPECT_EQ(DataCheckManager::Instance(), &refresh);
    int runs = 0;
    refresh.Run_RefreshAction("DailyMission");  // none registered: nothing
    refresh.Add_RefreshAction("DailyMission", [&runs] { ++runs; });
    refresh.Run_RefreshAction("Other");
    refresh.Run_RefreshAction("DailyMission");
    refresh.Del_RefreshAction("DailyMission");
    refresh.Run_RefreshAction("DailyMission");
    EXPECT_EQ(runs, 1);
}

TEST_F(DataCheckManagerTest, BadgesFollowTheAccount)
{
    // The table gets a single row, a daily package with every price at 0, so the free package
    // badge depends on this item alone.
    LoadTable<Table_Shop>("Table_Shop", R"({"version":1,"table_shop":[{"ID":121,"Quantity":0,"Bonus":0,)"
                                        R"("FirstBuyBonus":0,"BuyAD":false,"BuyDiamond":0,"BuyVolt":0,"BuyGold":0,)"
                                        R"("GoogleID":"","AppleID":"","Icon":"i","Type":"Package_Daily",)"
                                        R"("Type_Sub":"Package_Daily3","Timeattackticket":0,"Limit":0,)"
                                        R"("pvpticket":0,"GolVolticket":0,"MoneyEffect":0}]})");
    Hud& hud = AddHud();
    // The fixture's clock stands at 12:00:00, so the first pass comes before this time and the
    // four seconds stepped later go past it.
    Shop().PackageDailyTime3 = DateTime(2023, 3, 4, 12, 0, 3, 0);  // bought today; buyable 3 s from now
    Common().EventKey = 1.0;
    StartRefresh();
    EXPECT_TRUE(hud.Shown(InGameUIMgrBase::EventKeyBadge));
    EXPECT_FALSE(hud.Shown(InGameUIMgrBase::FreePackageBadge));
    EXPECT_FALSE(hud.Shown(InGameUIMgrBase::AttendanceBadge));

    stepSeconds(4.0);
    EXPECT_TRUE(hud.Shown(InGameUIMgrBase::FreePackageBadge));
    // Bought again: the refresh never switches it off.
    Shop().PackageDailyTime3 = DateTime(2023, 3, 5);
    Common().EventKey = 0.0;
    stepSeconds(1.0);
    EXPECT_TRUE(hud.Shown(InGameUIMgrBase::FreePackageBadge));
    EXPECT_FALSE(hud.Shown(InGameUIMgrBase::EventKeyBadge));

    // Advert readiness: untouched without the shop page, then by the six next-use times.
    Common().list_Drawlots.at(2).ADTime = DateTime(2023, 3, 4);
    const Menu& menu = world().createObject("Menu").addComponent<Menu>();
    // A draw advert is ready by now, but HUD and menu alone must not light their badges. Both stay
    // off until a shop page exists.
    stepSeconds(1.0);
    EXPECT_FALSE(hud.Shown(InGameUIMgrBase::AdvertBadge));
    EXPECT_FALSE(menu.Shown(InGameMenuBase::AdvertBadge));

    // With the page present, the same ready draw lights the HUD, the menu and the draw badge of
    // the page, while the currency badge stays off because both currency adverts are due tomorrow.
    const ShopPage& page = world().createObject("ShopPage").addComponent<ShopPage>();
    stepSeconds(1.0);
    EXPECT_TRUE(hud.Shown(InGameUIMgrBase::AdvertBadge));
    EXPECT_TRUE(menu.Shown(InGameMenuBase::AdvertBadge));
    EXPECT_TRUE(page.Shown(Menu_ShopBase::DrawAdvertBadge));
    EXPECT_FALSE(page.Shown(Menu_ShopBase::CurrencyAdvertBadge));

    Common().list_Drawlots.at(2).ADTime = DateTime(2023, 3, 5);
    // The ready advert moves from the draws to gold. The HUD badge must stay on, since it stands
    // for either kind, while the two badges on the page change places.
    Shop().GoldADTime = DateTime(2023, 3, 4);
    stepSeconds(1.0);
    EXPECT_TRUE(hud.Shown(InGameUIMgrBase::AdvertBadge));
    EXPECT_FALSE(page.Shown(Menu_ShopBase::DrawAdvertBadge));
    EXPECT_TRUE(page.Shown(Menu_ShopBase::CurrencyAdvertBadge));

    // With no advert ready any more all of these badges go off, so unlike the free package badge
    // they follow the account in both directions.
    Shop().GoldADTime = DateTime(2023, 3, 5);
    stepSeconds(1.0);
    EXPECT_FALSE(hud.Shown(InGameUIMgrBase::AdvertBadge));
    EXPECT_FALSE(menu.Shown(InGameMenuBase::AdvertBadge));
    EXPECT_FALSE(page.Shown(Menu_ShopBase::CurrencyAdvertBadge));
}

TEST_F(DataCheckManagerTest, ASubscriptionDayDuringPlaySavesShopThenMailAtOnce)
{
    const Hud& hud = AddHud();
    // Bought 1 day and 1 hour ago: day 2 is due.
    Shop().Package30Days2Step = 29;
    // The end lies 28 days and 23 hours ahead. Of 30 days a little over one has passed, so exactly
    // one of the 29 steps is due.
    Shop().Package30DaysTime2 = DateTime(2023, 3, 4, 12, 0, 0, 0).AddDays(29).AddHours(-1);
    ServerSaveBase::Add_ServerSave(S::a7_Mail);  // marked earlier: Shop still goes first
    const std::size_t mailsBefore = Account().Mail->size();
    // New mails must continue the numbering after the highest Seq in the box, which need not
    // belong to the last mail.
    int highest = 0;
    for (const SC_Mail& mail : *Account().Mail) {
        highest = std::max(highest, mail.Seq);
    }

    StartRefresh();
    EXPECT_EQ(Shop().Package30Days2Step, 28);
    // This must stop the test on failure, because the two at() calls below would otherwise go past
    // the end of the list.
    ASSERT_EQ(Account().Mail->size(), mailsBefore + 2);
    const SC_Mail& diamonds = Account().Mail->at(mailsBefore);
    const SC_Mail& resurrection = Account().Mail->at(mailsBefore + 1);
    // The day in the text is 30 minus the steps left after paying, here 30 - 28 = 2.
    EXPECT_EQ(diamonds.Msg, "2일 다이아몬드 구독 보상입니다.");
    EXPECT_EQ(diamonds.Reward, "Diamond");
    EXPECT_EQ(diamonds.RewardAmount, 200u);
    EXPECT_EQ(resurrection.Reward, "Resurrection");
    EXPECT_EQ(resurrection.RewardAmount, 1u);
    EXPECT_EQ(diamonds.Seq, highest + 1);
    EXPECT_EQ(resurrection.Seq, highest + 2);
    EXPECT_TRUE(hud.Shown(InGameUIMgrBase::MailBadge));
    // No mark is left after the first pass although only section 12, the shop, has been sent. The
    // mail save has left the pending list and waits for its turn.
    EXPECT_FALSE(ServerSaveBase::ExistSave());
    EXPECT_EQ(Sent(), (std::vector<int>{12}));
    // The mail section goes out only as answers come in, so the frames must be answered here. The
    // limit of 40 keeps a lost save from hanging the test.
    ASSERT_TRUE(AnswerUntil([this] { return Sent().size() == 2; }, 40));
    EXPECT_EQ(Sent(), (std::vector<int>{12, 7}));

    // Nothing more is due within the day.
    stepSeconds(2.0);
    EXPECT_EQ(Shop().Package30Days2Step, 28);
}

using DiamondSubscriptionTest = AccountTest;

TEST_F(DiamondSubscriptionTest, DueDaysFollowTheDaysLeft)
{
    // In these cases the steps left become the whole days left, but never more than before and
    // never less than 0: 28.9 gives 28, 30.0 leaves 29 as it was, and -10.0 gives 0.
    struct Case {
        int steps;
        double daysLeft;  // from the server clock to the subscription's end
        int stepsAfter;
        bool paid;
    };
    const std::vector<Case> cases{
        {29, 30.0, 29, false},   // just bought
        {29, 29.5, 29, false},   // half a day later
        {29, 28.9, 28, true},    // a day and a bit
        {29, -10.0, 0, true},    // 40 days later: every day left at once
        {0, -10.0, 0, false},    // nothing left
    };
    ServerInfo::ServerTime() = DateTime(2023, 3, 4, 12, 0, 0, 0);
    for (const Case& c : cases) {
        // Each case starts from a new account that is given just a shop, so no mail from an
        // earlier case can enter the count.
        SC_UserInfo account;
        account.Shop = std::make_shared<SC_Shop>();
        account.Shop->Package30Days2Step = c.steps;
        account.Shop->Package30DaysTime2 = ServerInfo::ServerTime().AddDays(c.daysLeft);
        bool change = false;
        EXPECT_EQ(PayDueSubscriptionDays(account, change), c.paid) << c.daysLeft;
        // The flag must agree with the return value in both directions: it stays false when
        // nothing was due.
        EXPECT_EQ(change, c.paid);
        EXPECT_EQ(account.Shop->Package30Days2Step, c.stepsAfter);
        // The mail list may still be null when nothing was paid, which counts as no mails.
        const std::size_t mails = account.Mail ? account.Mail->size() : 0;
        // Each paid day brings two mails, one with diamonds and one with a resurrection. Going
        // from 29 steps to 0 at once therefore gives 58.
        EXPECT_EQ(mails, static_cast<std::size_t>(2 * (c.steps - c.stepsAfter)));
        // Only the case that pays all 29 steps ends on the last day, so its last mail must carry
        // day 30.
        if (c.steps - c.stepsAfter == 29) {
            EXPECT_EQ(account.Mail->back().Msg, "30일 다이아몬드 구독 보상입니다.");
        }
    }
}

}  // namespace
