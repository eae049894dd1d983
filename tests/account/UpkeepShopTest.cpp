// The login-time upkeep of missions, season pass and shop: the daily reset, a new season, the hero
// store's renewal and draw, and the 30-day subscription payout.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UpkeepTestSupport.h"
#include "data/Table_Player.h"
#include "data/eWeaponGrade.h"

namespace {

using upkeeptest::Now;
using upkeeptest::UpkeepTest;
using S = eServerSave;

// Puts a freshly upkept account in place as the live one, so that a test can spoil single fields
// and run one check on them. The server's clock and seasons are not put back between cases; a case
// therefore sets them itself, after asking for its account.
class UpkeepShopTest : public UpkeepTest {
protected:
    // Replaces the live account on every call. A reference from an earlier call must not be used
    // afterwards, because the server may have held the last owner of that account.
    SC_UserInfo& Existing()
    {
        Server().m_UserInfo = UpToDateAccount();
        return *Server().m_UserInfo;
    }
};

TEST_F(UpkeepShopTest, DailyMissionsResetWhenTheirTimeIsLessThanAMinuteAhead)
{
    // Now is 10:30 on 6 May, so this is 00:00 on 7 May.
    const engine::DateTime midnight = Now.Date().AddDays(1);
    struct Case {
        double secondsAhead;
        bool reset;
    };
    // The limit is exclusive: with 59.9 seconds left the missions reset, with exactly 60 they do
    // not. The negative case is a reset time that passed an hour ago.
    for (const Case c : {Case{30, true}, Case{59.9, true}, Case{60, false}, Case{61, false}, Case{-3600, true}}) {
        SCOPED_TRACE(c.secondsAhead);
        SC_UserInfo& account = Existing();
        account.Common->DailyMissionResetTime = midnight;
        ServerInfo::ServerTime() = midnight.AddSeconds(-c.secondsAhead);
        // Count 7 and a taken reward are both non-default, so a reset shows in either field. The
        // achievement's 9 must survive, as a daily reset leaves achievements alone.
        account.Missions->DailyMission[0] = {1, 7, true};
        account.Missions->Achievement[0].Count = 9;
        EXPECT_EQ(Server().Check_Mission(), c.reset);
        EXPECT_EQ(account.Missions->DailyMission[0].Count, c.reset ? 0 : 7);
        EXPECT_EQ(account.Missions->DailyMission[0].GetReward, !c.reset);
        EXPECT_EQ(account.Missions->Achievement[0].Count, 9);
        // The new time is the midnight after the server's clock, not the old time plus a day. At
        // 01:00 on 7 May it becomes 8 May; at 23:59:30 on 6 May it is 7 May again.
        EXPECT_EQ(account.Common->DailyMissionResetTime, c.reset ? ServerInfo::ServerTime().AddDays(1).Date() : midnight);
    }
}

TEST_F(UpkeepShopTest, ASeasonPassStartsOverOnlyForANewerBackEndSeason)
{
    struct Case {
        int account;
        int backEnd;
        bool fresh;
    };
    // The comparison is "greater than", not "different": an account at season 9 facing back-end
    // season 8 keeps its pass, its purchase and its step.
    for (const Case c : {Case{7, 7, false}, Case{7, 8, true}, Case{9, 8, false}}) {
        SCOPED_TRACE(c.backEnd);
        SC_UserInfo& account = Existing();
        // Set after Existing(), whose upkeep ran with the season left by the previous case and may
        // have written these fields.
        account.SeasonPass->Season = c.account;
        account.SeasonPass->BuyGold = true;
        account.SeasonPass->Step = 12;
        Server().SeasonPassSeason = c.backEnd;
        EXPECT_EQ(Server().Check_SeasonPass(), c.fresh);
        const SC_SeasonPass& pass = *account.SeasonPass;
        EXPECT_EQ(pass.Season, c.fresh ? c.backEnd : c.account);
        EXPECT_EQ(pass.BuyGold, !c.fresh);
        EXPECT_EQ(pass.Step, c.fresh ? 1 : 12);
        // A new pass takes its end from the server's SeasonPassEnd, which the fixture's
        // constructor set to PassEnd, and starts its ad charge at the server's clock.
        if (c.fresh) {
            EXPECT_EQ(pass.ServerSeason, c.backEnd);
            EXPECT_EQ(pass.SeasonEndTime, upkeeptest::PassEnd);
            EXPECT_EQ(pass.Time_ChargeAD, Now);
        }
    }
}

TEST_F(UpkeepShopTest, TheHeroStoreRenewsAtItsTimeAndKeepsTheVoltStore)
{
    // One second early, exactly on time and five seconds late: a remaining time of zero already
    // counts as due.
    for (const double ahead : {1.0, 0.0, -5.0}) {
        SCOPED_TRACE(ahead);
        SC_Shop& shop = *Existing().Shop;
        shop.HeroStore_RemainTime = Now.AddSeconds(ahead);
        shop.BuyHero2 = true;
        shop.DiaBuy6 = 3;
        shop.VoltBuy1 = 4;
        // -1 is no hero's id here, so any other value afterwards proves that the renewal drew a
        // card for the slot.
        shop.HeroID1 = -1;
        std::vector<S> changes;
        const bool renew = ahead <= 0.0;
        EXPECT_EQ(Server().Check_Shop(changes), renew);
        EXPECT_TRUE(changes.empty());  // the reader puts a12_Shop on the list
        EXPECT_EQ(shop.BuyHero2, !renew);
        EXPECT_EQ(shop.DiaBuy6, renew ? 0 : 3);
        EXPECT_EQ(shop.VoltBuy1, 4);
        EXPECT_EQ(shop.HeroID1 != -1, renew);
        // A renewal moves the time to the next midnight, 7 May 00:00, whether it came on time or
        // late. Without one, the time stays untouched.
        EXPECT_EQ(shop.HeroStore_RemainTime, renew ? Now.Date().AddDays(1) : Now.AddSeconds(ahead));
    }
}

TEST_F(UpkeepShopTest, TheHeroStorePrefersHeroesOneCopyShortOfTranscendence)
{
    SC_UserInfo& account = Existing();
    const std::vector<const PlayerData*> gradeC = Table_Player::Instance()->Get_list_PlayerData({eWeaponGrade::C});
    ASSERT_GE(gradeC.size(), 2u);
    // The second hero of the list is used, so a draw that simply took the first entry would fail.
    const PlayerData& shortOne = *gradeC[1];
    for (SC_PC& pc : *account.PC) {
        if (pc.CardIndex == shortOne.Player) {
            pc.Amount = shortOne.TranscendAmount - 1;
        }
    }
    // The draw is random, so one hit could be luck; twenty in a row show that the hero one copy
    // short is preferred.
    for (int draw = 0; draw < 20; ++draw) {
        Server().Set_Card(3, gradeC);
        EXPECT_EQ(account.Shop->HeroID3, shortOne.Player);
    }
    // Nobody short: any hero of the grade.
    for (SC_PC& pc : *account.PC) {
        // Zero copies is one short only for a hero whose TranscendAmount is 1.
        pc.Amount = 0;
    }
    std::set<int> offered;
    for (int draw = 0; draw < 60; ++draw) {
        Server().Set_Card(3, gradeC);
        offered.insert(account.Shop->HeroID3);
    }
    // More than one id in sixty draws shows that the fallback picks at random rather than settling
    // on one hero. Those drawn must also have the job that matches the slot number, 3.
    EXPECT_GT(offered.size(), 1u);
    for (const int id : offered) {
        EXPECT_EQ(Table_Player::Instance()->Get_PlayerData(id)->Job, 3);
    }
}

// Step counts the payouts still to come. At 29 the next one is day 2, and day d falls due once
// more than d - 1 days have passed since the purchase. Five days and an hour later, days 2 to 6
// are paid together and the step drops from 29 to 24.
TEST_F(UpkeepShopTest, TheSubscriptionPaysEachDueDayOnceWithItsMails)
{
    const engine::DateTime bought = Now.AddDays(-50);
    struct Case {
        const char* name;
        double daysLater;
        int stepAfter;
        std::vector<int> days;  // the days paid, in order
    };
    std::vector<int> allDays;
    for (int day = 2; day <= 30; ++day) {
        allDays.push_back(day);
    }
    // "Exactly a day later" pays nothing, since a day must be exceeded, not just reached. After
    // forty days the payout stops at day 30 with step 0 instead of running on.
    const Case cases[] = {
        {"an hour later", 1.0 / 24, 29, {}},
        {"exactly a day later", 1.0, 29, {}},
        {"a day and an hour later", 1.0 + 1.0 / 24, 28, {2}},
        {"five days and an hour later", 5.0 + 1.0 / 24, 24, {2, 3, 4, 5, 6}},
        {"forty days later", 40.0, 0, allDays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SC_UserInfo& account = Existing();
        // The account stores the end of the subscription, so the purchase time is this value minus
        // 30 days.
        account.Shop->Package30DaysTime2 = bought.AddDays(30);
        account.Shop->Package30Days2Step = 29;
        account.Mail = std::make_shared<SC_UserInfo::MailList>();
        // The mail already held has number 41, which makes 42 the first number a new mail may
        // take.
        account.Mail->push_back(SC_Mail{41, "Gold", 5, "held", ""});
        ServerInfo::ServerTime() = bought.AddDays(c.daysLater);
        // Keeps the hero store from being due, so Check_Shop's result depends on the subscription
        // alone.
        account.Shop->HeroStore_RemainTime = ServerInfo::ServerTime().AddDays(1);
        // The list starts with an entry to show that Check_Shop appends, shop before mail, and
        // does not clear what earlier checks put there.
        std::vector<S> changes{S::a1_Common};
        const bool paid = !c.days.empty();
        EXPECT_EQ(Server().Check_Shop(changes), paid);
        EXPECT_EQ(changes, paid ? (std::vector<S>{S::a1_Common, S::a12_Shop, S::a7_Mail}) : std::vector<S>{S::a1_Common});
        EXPECT_EQ(account.Shop->Package30Days2Step, c.stepAfter);
        ASSERT_EQ(account.Mail->size(), 1 + 2 * c.days.size());
        for (std::size_t i = 0; i < c.days.size(); ++i) {
            // Index 0 is the held mail; day i then takes two places, diamonds first. For i = 1
            // these are indexes 3 and 4, numbered 44 and 45.
            const SC_Mail& diamonds = account.Mail->at(1 + 2 * i);
            const SC_Mail& revive = account.Mail->at(2 + 2 * i);
            const std::string text = std::to_string(c.days[i]) + "일 다이아몬드 구독 보상입니다.";
            EXPECT_EQ(diamonds.Msg, text);
            EXPECT_EQ(diamonds.Reward, "Diamond");
            EXPECT_EQ(diamonds.RewardAmount, 200u);
            EXPECT_EQ(revive.Msg, text);
            EXPECT_EQ(revive.Reward, "Resurrection");
            EXPECT_EQ(revive.RewardAmount, 1u);
            // Every new mail is numbered above every mail held before it.
            EXPECT_EQ(diamonds.Seq, 42 + static_cast<int>(2 * i));
            EXPECT_EQ(revive.Seq, 43 + static_cast<int>(2 * i));
        }
    }

    // Checked every day, the whole subscription pays days 2 to 30, two mails a day, and then nothing.
    SC_UserInfo& account = Existing();
    account.Shop->Package30DaysTime2 = bought.AddDays(30);
    account.Shop->Package30Days2Step = 29;
    int payouts = 0;
    // Day 1 plus a minute pays day 2, and day 29 plus a minute pays day 30. Days 30 to 35 find the
    // step at 0 and pay nothing, which gives 29 payouts and 58 mails.
    for (int day = 1; day <= 35; ++day) {
        ServerInfo::ServerTime() = bought.AddDays(day).AddMinutes(1);
        bool change = false;
        payouts += Server().Check_DiamondSubcribe(change) ? 1 : 0;
    }
    EXPECT_EQ(payouts, 29);
    EXPECT_EQ(account.Mail->size(), 58u);
    EXPECT_EQ(account.Mail->back().Msg, "30일 다이아몬드 구독 보상입니다.");
}

TEST_F(UpkeepShopTest, ADownloadSavesTheSubscriptionsShopBeforeItsMail)
{
    const std::shared_ptr<SC_UserInfo> account = UpToDateAccount();
    // An end 29 days less an hour away means a purchase 25 hours ago, so exactly one payout, day
    // 2, is due.
    account->Shop->Package30DaysTime2 = Now.AddDays(29).AddHours(-1);
    account->Shop->Package30Days2Step = 29;
    const std::vector<int> saved = Download(Reply(DocumentOf(*account)));
    // 12 is the shop and 7 the mail. No other section is saved, because the rest of the account
    // was already in step.
    EXPECT_EQ(saved, (std::vector<int>{12, 7}));
    EXPECT_EQ(Server().m_UserInfo->Shop->Package30Days2Step, 28);
    EXPECT_EQ(Server().m_UserInfo->Mail->size(), 2u);
}

}  // namespace
