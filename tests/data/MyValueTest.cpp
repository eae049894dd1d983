// Game constants: duel leagues, transcendence, the profile collection bonus and the shared state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "account/SC_Common.h"
#include "account/SC_Common_ServerRead.h"
#include "data/MyValue.h"
#include "data/Table_ProfileSet.h"

namespace {

using datatest::TableText;

// Checks the constants and look-ups of MyValue: league borders and rewards, transcendence factors
// and chances, the bonus for owned profile items, and state that must not outlive a world. The
// bonus tests first load a profile table, then give the live account or the opponent a list of
// owned IDs; the bonus counts those whose row has the type asked for. Own fills only the live
// account, so the opponent's list is set directly.
class MyValueTest : public datatest::DataTest {
protected:
    /// 30 frames (ids 1-30) and 30 faces (ids 501-530).
    void LoadProfiles()
    {
        std::string rows;
        for (int i = 1; i <= 30; ++i) {
            // Each round adds two rows, a frame and a face, so the leading comma is left out only
            // while the text is still empty.
            rows += (rows.empty() ? "" : ",") + std::string(R"({"ID":)") + std::to_string(i) +
                    R"(,"PriceDia":1,"PriceVolt":1,"Icon":"f","Type":"Frame"},{"ID":)" + std::to_string(500 + i) +
                    R"(,"PriceDia":1,"PriceVolt":1,"Icon":"h","Type":"Heroface"})";
        }
        LoadTable<Table_ProfileSet>(TableText("table_profileset", rows), "Table_ProfileSet");
    }

    static std::vector<int> Ids(int first, int count)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(first + i);
        }
        return ids;
    }

    void Own(std::vector<int> ids)
    {
        LiveAccount().Common = std::make_shared<SC_Common>();
        LiveAccount().Common->list_ObtainProfile = std::move(ids);
    }
};

TEST_F(MyValueTest, Leagues)
{
    struct Case {
        int points;
        int league;
    };
    // The borders belong to the higher league: 1499 is still league 1 and 1500 is league 2. Values
    // below the first border, negative ones included, give 1, and even two billion points give no
    // more than 7.
    for (const Case& c : {Case{-5, 1}, Case{0, 1}, Case{1000, 1}, Case{1499, 1}, Case{1500, 2}, Case{2499, 2},
                          Case{2500, 3}, Case{3500, 4}, Case{5000, 5}, Case{6499, 5}, Case{6500, 6}, Case{8999, 6},
                          Case{9000, 7}, Case{2'000'000'000, 7}}) {
        EXPECT_EQ(MyValue::Get_League(c.points), c.league) << c.points;
    }
    for (const int league : {0, 1, 8, -3}) {
        EXPECT_EQ(MyValue::Get_LeaguePoint(league), 1000) << league;
    }
    EXPECT_EQ(MyValue::Get_LeaguePoint(2), 1500);
    EXPECT_EQ(MyValue::Get_LeaguePoint(7), 9000);
    for (int league = 1; league <= 7; ++league) {
        EXPECT_EQ(MyValue::Get_League(MyValue::Get_LeaguePoint(league)), league);
    }
}

TEST_F(MyValueTest, SeasonEndStones)
{
    struct Case {
        int points;
        int stones;
    };
    // The points are matched exactly, not by range: 4500 gives 10000 but 4501 drops to the
    // fallback of 4000, and so does 2500, although it lies between 2000 and 3000, which have their
    // own amounts.
    for (const Case& c : {Case{1500, 5000}, Case{2000, 6000}, Case{3000, 7000}, Case{3500, 8000}, Case{4000, 9000},
                          Case{4500, 10000}, Case{2500, 4000}, Case{1000, 4000}, Case{4501, 4000}}) {
        EXPECT_EQ(MyValue::Get_LeagueStone(c.points), c.stones) << c.points;
    }
}

TEST_F(MyValueTest, Transcendence)
{
    for (const int job : {0, 1, 4}) {
        EXPECT_EQ(MyValue::Get_HeroTranscendValue(job, 0), 1.0f) << job;
    }
    EXPECT_EQ(MyValue::Get_HeroTranscendValue(1, 1), 1.55f);
    // 2.48 is 1.55 × 1.6 and 4.092 is 2.48 × 1.65; float rounding can change the last digits,
    // hence the tolerance.
    EXPECT_NEAR(MyValue::Get_HeroTranscendValue(1, 2), 2.48f, 1e-6f);
    EXPECT_NEAR(MyValue::Get_HeroTranscendValue(3, 3), 4.092f, 1e-5f);
    EXPECT_EQ(MyValue::Get_HeroTranscendValue(1, 3), MyValue::Get_HeroTranscendValue(4, 3)) << "the job is not used";

    const std::vector<float> chances = {1.0f, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f, 0.01f};
    for (int level = 0; level < 10; ++level) {
        EXPECT_EQ(MyValue::Get_HeroTranscendRandom(level), chances[static_cast<std::size_t>(level)]) << level;
    }
    // Levels 0 to 9 have a chance of their own; outside them it is 0 and nothing is read past the
    // list.
    EXPECT_EQ(MyValue::Get_HeroTranscendRandom(10), 0.0f);
    EXPECT_EQ(MyValue::Get_HeroTranscendRandom(-1), 0.0f);
}

TEST_F(MyValueTest, ProfileCollectionBonus)
{
    LoadProfiles();
    EXPECT_EQ(MyValue::Get_ProfileBuff(eItem::Frame, false), 0.0) << "no account";
    struct Case {
        int frames;
        double bonus;
    };
    // One item gives nothing, two give 1.0 and four give 2.5; 24 and 30 frames both give 120, so
    // the bonus has stopped growing by then.
    for (const Case& c : {Case{0, 0.0}, Case{1, 0.0}, Case{2, 1.0}, Case{3, 1.5}, Case{4, 2.5}, Case{24, 120.0},
                          Case{30, 120.0}}) {
        std::vector<int> owned = Ids(1, c.frames);
        owned.push_back(501);  // one face, which counts only for faces
        Own(owned);
        EXPECT_EQ(MyValue::Get_ProfileBuff(eItem::Frame, false), c.bonus) << c.frames;
        EXPECT_EQ(MyValue::Get_ProfileBuff(eItem::Heroface, false), 0.0) << c.frames;
    }
    Own({501, 502, 999});  // an id without a row counts for nothing
    EXPECT_EQ(MyValue::Get_ProfileBuff(eItem::Heroface, false), 1.0);
}

TEST_F(MyValueTest, ProfileBonusOfTheOpponent)
{
    LoadProfiles();
    Own({501});
    EXPECT_EQ(MyValue::Get_ProfileBuff(eItem::Heroface, true), 0.0) << "no opponent";
    EnemyAccount().Common = std::make_shared<SC_Common_ServerRead>();
    // Three opponent faces give 1.5 while the single live one gives 0, so mixing up the sides
    // would show in either check.
    EnemyAccount().Common->list_ObtainProfile = Ids(501, 3);
    EXPECT_EQ(MyValue::Get_ProfileBuff(eItem::Heroface, true), 1.5);
    EXPECT_EQ(MyValue::Get_ProfileBuff(eItem::Heroface, false), 0.0);
}

TEST_F(MyValueTest, SharedStateStartsAfreshInEveryWorld)
{
    EXPECT_FALSE(MyValue::OneCheckReJoin());
    EXPECT_EQ(MyValue::OneChekTime(), engine::DateTime::MinValue);
    EXPECT_FALSE(MyValue::SelectCard_TimeAttack());
    MyValue::OneCheckReJoin() = true;
    MyValue::ContinuousPvP() = true;
    MyValue::dic_newWeapon()[ePcWeapon::LSword_Iron] = true;
    MyValue::dic_newPC()[13] = true;
    EXPECT_TRUE(MyValue::OneCheckReJoin());
    EXPECT_EQ(MyValue::dic_newWeapon().size(), 1u);
    // The restart must bring the flags back to false and empty the maps. The checks below call the
    // accessors anew instead of keeping references across it.
    restartWorld();
    EXPECT_FALSE(MyValue::OneCheckReJoin());
    EXPECT_FALSE(MyValue::ContinuousPvP());
    EXPECT_TRUE(MyValue::dic_newWeapon().empty());
    EXPECT_TRUE(MyValue::dic_newPC().empty());
}

}  // namespace
