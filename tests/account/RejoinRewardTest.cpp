// The offline reward: from the minutes away to kills, points, experience and the take operations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "account/AdManagerBase.h"
#include "account/ObtainCardBase.h"
#include "account/RejoinPartyBase.h"
#include "account/RejoinReward.h"
#include "account/WireDateTime.h"
#include "data/MyValue.h"
#include "data/Table_MonsterLeveling.h"
#include "framework/BackKeyManager.h"
#include "framework/MainToIngameBase.h"
#include "framework/VoUtil.h"

namespace {

using accounttest::AccountTest;
using accounttest::FilledAccount;
using accounttest::RecordedBackend;
using engine::DateTime;

/// The in-game driver as the offline reward reads it.
class Party : public MainToIngameBase, public RejoinPartyBase {
public:
    // With the 100 HP of table row 3, an attack of 50 at speed 1 takes 100 / (50 * 1) = 2 seconds
    // a kill, the rate behind most numbers below.
    double attack = 50.0;
    double speed = 1.0;
    double Get_RejoinPartyAttack() const override { return attack; }
    double Get_RejoinAttackSpeed() const override { return speed; }
};

/// An advert service that keeps the reward action until the test lets the advert end.
class Ads : public AdManagerBase {
public:
    // Storing the action without calling it separates showing the advert from earning its reward.
    // The action stays stored after a call, so a test can fire it twice.
    void Show_Ad(engine::Action<> act) override { reward = std::move(act); }
    engine::Action<> reward;
};

const DateTime Now(2023, 3, 4, 12, 0, 0, 0);

class RejoinRewardTest : public AccountTest {
protected:
    RejoinRewardTest()
    {
        ServerInfo::Instance()->m_UserInfo = FilledAccount();
        // Rows 0-3; row 3 (stage 1 of map 1, repeat 1) has HP 100 and drops 10; the last row 99.
        LoadTable<Table_MonsterLeveling>(
            "Table_MonsterLeveling",
            R"({"version":1,"table_monsterleveling":[{"Attack":1,"HP":10,"DropGold":1},{"Attack":1,"HP":20,"DropGold":2},)"
            R"({"Attack":1,"HP":30,"DropGold":3},{"Attack":1,"HP":100,"DropGold":10},{"Attack":1,"HP":100,"DropGold":99}]})");
        // Stage, chapter and repeat select table row 3. Experience, money and points start at zero
        // so that the tests can compare the balances directly with what was paid.
        SC_Common& common = Common();
        common.Stage = 1;
        common.Chapter = 1;
        common.Repeat = 1;
        common.Exp = 0.0;
        common.Money_Gold = 0.0;
        common.Money_Volt = 0.0;
        common.Money_Gem = 0.0;
        Account().SeasonPass->Point = 0;
        ServerInfo::ServerTime() = Now;
        ServerInfo::ServerTimeSet() = true;
        // Marks the first reward of the run as done, so the tests measure from Rejoin_Time; the
        // one test of the first reward sets it back to false.
        MyValue::OneCheckReJoin() = true;
        party = &world().createObject("MainToIngame").addComponent<Party>();
    }

    // Writes the stamp as the game stores it, formatted and encrypted, the given minutes before
    // the fixed clock. A negative value would put it in the future.
    static void Away(double minutes)
    {
        VoUtil::Set_Encrypt(MyValue::Rejoin_Time, WireDateTime::Format(Now.AddMinutes(-minutes)));
    }
    static DateTime Stamp() { return WireDateTime::Parse(VoUtil::Get_Decrypt(MyValue::Rejoin_Time)).value(); }
    // Set does the whole calculation and pays points and experience at once; gold, volt, diamonds
    // and items wait in the list. The returned popup stays readable after it closes, which the
    // tests use to compare balances.
    RejoinReward& Open()
    {
        RejoinReward& reward = *RejoinReward::Instance();
        reward.Set();
        return reward;
    }
    static bool IsOpen(const RejoinReward& reward) { return reward.gameObject().activeSelf(); }
    /// Amounts of the reward list by kind, items summed.
    static double Items(const RejoinReward& reward)
    {
        double items = 0.0;
        for (const auto& entry : reward.dicGetItem) {
            // Whatever is not one of the three currencies counts as an item, since which item gets
            // rolled is not fixed and only the total can be predicted.
            if (entry.first != eItem::Gold && entry.first != eItem::Volt && entry.first != eItem::Diamond) {
                items += entry.second.Amount;
            }
        }
        return items;
    }
    // A missing kind reads as 0, so this cannot tell an absent entry from an empty one; a test
    // that cares must ask ContainsKey.
    static double Amount(const RejoinReward& reward, eItem kind)
    {
        const ObtainItem* item = reward.dicGetItem.Find(kind);
        return item != nullptr ? item->Amount : 0.0;
    }

    Party* party = nullptr;
};

TEST_F(RejoinRewardTest, ThirtyMinutesAtTheFirstStage)
{
    Away(30.0);
    RejoinReward& reward = Open();
    ASSERT_TRUE(IsOpen(reward));
    EXPECT_EQ(reward.label_time->text(), "00:30");
    // 2 s a kill: 900 kills; the shares are single-precision constants in double arithmetic.
    EXPECT_EQ(Account().SeasonPass->Point, 180);
    // 900 kills at a DropGold of 10 make 9000, the base of all three shares. The comparison is
    // exact, so the constant must be widened from float; a plain 0.3 is a different double.
    EXPECT_EQ(Common().Exp, 9000.0 * static_cast<double>(0.3f));
    EXPECT_EQ(reward.Gold, 9000.0 * static_cast<double>(0.2f));
    EXPECT_EQ(reward.Volt, 9000.0 * static_cast<double>(0.2f));
    EXPECT_EQ(Amount(reward, eItem::Diamond), 0.0);
    EXPECT_FALSE(reward.dicGetItem.ContainsKey(eItem::Diamond)) << "30 / 40 minutes: no roll";
    EXPECT_EQ(Items(reward), 1.0) << "30 / 24 minutes: one item";
    ASSERT_GE(reward.dicGetItem.Count(), 3u);
    // The order matters beyond looks: cards follow the list, so the first card checked below must
    // show the gold amount.
    EXPECT_EQ(reward.dicGetItem.begin()->first, eItem::Gold);
    EXPECT_EQ(std::next(reward.dicGetItem.begin())->first, eItem::Volt);
    EXPECT_EQ(Common().Money_Gold, 0.0) << "gold is paid on taking";

    // The back key stays blocked while the cards are laid out, and the grid holds one card a reward.
    EXPECT_TRUE(BackKeyManager::Instance()->CantBack);
    stepFrames(3);
    EXPECT_TRUE(BackKeyManager::Instance()->CantBack);
    const std::vector<engine::Transform*> cards = reward.m_Grid->GetChildList();
    ASSERT_EQ(cards.size(), reward.dicGetItem.Count());
    const ObtainCardBase* first = cards.front()->gameObject().getComponent<ObtainCardBase>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label_amount->text(), VoUtil::GetStringNum(reward.Gold, true));

    // Taking grants the list once, stamps the time and frees the back key.
    VoUtil::Set_Encrypt(MyValue::Rejoin_Time, "");
    reward.OnClick_Get();
    EXPECT_FALSE(IsOpen(reward));
    EXPECT_FALSE(BackKeyManager::Instance()->CantBack);
    // The stamp was emptied just before the click, so a readable one here can only have been
    // written by taking the reward.
    EXPECT_EQ(Stamp(), ServerInfo::ServerTime());
    EXPECT_EQ(Common().Money_Gold, reward.Gold);
    EXPECT_EQ(Common().Money_Volt, reward.Volt);
    // Experience was already paid on opening; taking must not add it again.
    EXPECT_EQ(Common().Exp, 9000.0 * static_cast<double>(0.3f));
}

TEST_F(RejoinRewardTest, FifteenHoursPayForTenAndTheAdvertDoublesOnlyTheTakings)
{
    // The service must exist before the advert button is pressed, as the popup hands its reward
    // action to it.
    Ads& ads = world().createObject("Ads").addComponent<Ads>();
    Away(15 * 60.0);
    RejoinReward& reward = Open();
    ASSERT_TRUE(IsOpen(reward));
    // 15 hours are 900 minutes, cut to 600. That gives 36000 s / 2 s = 18000 kills, 18000 / 5 =
    // 3600 points, 600 / 40 = 15 rolls and 600 / 24 = 25 items.
    EXPECT_EQ(reward.label_time->text(), "10:00");
    // 600 minutes: 18000 kills, 15 diamond rolls of at least 20, 25 items.
    EXPECT_EQ(Account().SeasonPass->Point, 3600);
    EXPECT_GE(Amount(reward, eItem::Diamond), 15 * 20.0);
    EXPECT_EQ(Items(reward), 25.0);
    // Copied before the advert, because its reward doubles the entries of the list itself, as the
    // later count of 50 items shows.
    const double gold = reward.Gold;
    const double diamonds = Amount(reward, eItem::Diamond);
    const double exp = Common().Exp;

    reward.OnClick_Get_throughAD();
    EXPECT_TRUE(IsOpen(reward)) << "an advert without reward leaves the popup open";
    ASSERT_TRUE(static_cast<bool>(ads.reward));
    ads.reward();
    EXPECT_FALSE(IsOpen(reward));
    EXPECT_EQ(Common().Money_Gold, 2.0 * gold);
    // Volt is compared with gold because both take the same share of the same base.
    EXPECT_EQ(Common().Money_Volt, 2.0 * gold);
    EXPECT_EQ(Common().Money_Gem, 2.0 * diamonds);
    EXPECT_EQ(Items(reward), 50.0);
    EXPECT_EQ(Common().Exp, exp) << "experience is not doubled";
    EXPECT_EQ(Account().SeasonPass->Point, 3600);

    // A late second reward of the same advert grants nothing more.
    ads.reward();
    EXPECT_EQ(Common().Money_Gold, 2.0 * gold);
}

TEST_F(RejoinRewardTest, NothingIsPaidWithoutAUsableStamp)
{
    struct Case {
        const char* what;
        std::string stamp;
    };
    // The last row is more than a formality: a stamp 40 seconds after the smallest date would
    // otherwise count as an absence of centuries and pay the full ten hours.
    const std::vector<Case> cases{
        {"no stamp", ""},
        {"unreadable stamp", "yesterday"},
        {"59 seconds away", WireDateTime::Format(Now.AddSeconds(-59))},
        {"a stamp after the server clock", WireDateTime::Format(Now.AddMinutes(30))},
        {"a stamp of the clock before it was set", WireDateTime::Format(DateTime::MinValue.AddSeconds(40))},
    };
    for (const Case& c : cases) {
        VoUtil::Set_Encrypt(MyValue::Rejoin_Time, c.stamp);
        // Set closes the popup itself when there is nothing to pay. That close stamps the current
        // time, so each row has to write its own stamp first.
        const RejoinReward& reward = Open();
        EXPECT_FALSE(IsOpen(reward)) << c.what;
        EXPECT_FALSE(BackKeyManager::Instance()->CantBack) << c.what;
        EXPECT_EQ(Account().SeasonPass->Point, 0) << c.what;
        EXPECT_EQ(Common().Exp, 0.0) << c.what;
        EXPECT_EQ(Stamp(), Now) << c.what << ": the close writes the stamp";
    }
}

TEST_F(RejoinRewardTest, PartyStrengthAndTheLevellingRow)
{
    struct Case {
        const char* what;
        double attack;
        double speed;
        int stage, chapter, repeat;
        int points;  // season points for 30 minutes
    };
    // The second row would kill far faster than once a second, but the time is held at 1 s: 1800
    // kills, 360 points. Zero attack or speed yields no kills instead of a division by zero. The
    // last row has 100 HP too, so its points stay at 180.
    const std::vector<Case> cases{
        {"2 s a kill", 50.0, 1.0, 1, 1, 1, 180},
        {"a kill a second at most", 1.0e6, 3.0, 1, 1, 1, 360},
        {"no attack", 0.0, 1.0, 1, 1, 1, 0},
        {"no speed", 50.0, 0.0, 1, 1, 1, 0},
        {"the road's last stage reads the last row", 50.0, 1.0, 15, 5, 20, 180},
    };
    for (const Case& c : cases) {
        party->attack = c.attack;
        party->speed = c.speed;
        Common().Stage = c.stage;
        Common().Chapter = c.chapter;
        Common().Repeat = c.repeat;
        // Points add up from one opening to the next, so they are reset for each row.
        Account().SeasonPass->Point = 0;
        Away(30.0);
        const RejoinReward& reward = Open();
        EXPECT_EQ(Account().SeasonPass->Point, c.points) << c.what;
        if (c.points == 0) {
            EXPECT_EQ(reward.Gold, 0.0) << c.what;
            // The item count depends on minutes alone, 30 / 24 giving one, so the list is not
            // empty even without kills.
            EXPECT_TRUE(IsOpen(reward)) << c.what << ": the rolled item keeps it open";
        }
        if (c.stage == 15) {
            // The points cannot tell row 3 from the last row, as both have 100 HP; the drop of 99
            // instead of 10 does.
            EXPECT_EQ(reward.Gold, 900.0 * 99.0 * static_cast<double>(0.2f)) << c.what;
        }
    }
}

TEST_F(RejoinRewardTest, TheFirstRewardOfARunMeasuresFromTheServersCommonStamp)
{
    // The two sources disagree on purpose: 30 minutes from OneChekTime give 180 points, whereas
    // the 300 minutes in Rejoin_Time would give 1800.
    MyValue::OneCheckReJoin() = false;
    MyValue::OneChekTime() = Now.AddMinutes(-30);
    Away(300.0);
    Open();
    EXPECT_EQ(Account().SeasonPass->Point, 180);
    EXPECT_TRUE(MyValue::OneCheckReJoin());
    Account().SeasonPass->Point = 0;
    // The flag is now set, so this stamp counts: 3600 s / 2 s = 1800 kills and 360 points.
    Away(60.0);
    Open();
    EXPECT_EQ(Account().SeasonPass->Point, 360) << "later ones measure from Save_Time";
}

TEST_F(RejoinRewardTest, ResumeOpensTheRewardForThePause)
{
    RecordedBackend backend(world());
    // The resume path is tested with a logged-in back-end, so the log-in must be answered before
    // the pause.
    backend.client().logIn("resume-credential", true, nullptr);
    Answer();
    ASSERT_TRUE(ServerInfo::Backend().isLoggedIn());
    world().setPaused(true);  // stamps the time
    // Moving the server clock while paused stands for half an hour away, measured from the stamp
    // the pause wrote.
    ServerInfo::ServerTime() = ServerInfo::ServerTime().AddMinutes(30);
    world().setPaused(false);
    // The reward opens with a delay after resuming: nothing after 0.5 s, but paid by 1.2 s in
    // total.
    stepSeconds(0.5);
    EXPECT_EQ(Account().SeasonPass->Point, 0);
    stepSeconds(0.7);
    EXPECT_EQ(Account().SeasonPass->Point, 180);
    EXPECT_TRUE(RejoinReward::Instance()->gameObject().activeSelf());
}

}  // namespace
