// The shop's weighted draw over seeded runs: odds, pools, stones, grants and refusals.

#include <gtest/gtest.h>

#include <map>

#include "ShopTestSupport.h"
#include "data/MyValue.h"
#include "data/Table_Player.h"
#include "data/Table_PcWeapon.h"
#include "growth/WeaponCard.h"
#include "shop/DrawEngine.h"

namespace {

using shoptest::ShopTest;

// Tests the weighted draw from the bare index pickers up to whole batches. The tests that draw
// load their tables and an account first, then compare the returned batch with what the draw wrote
// to the account (copies, stones, counters) and with the "new" marks kept in MyValue. Refusals go
// through CanDraw, which answers false and logs one error line.
class DrawEngineTest : public ShopTest {};

TEST_F(DrawEngineTest, CumulativeOddsEqualTheWeightsAndAZeroWeightIsNeverDrawn)
{
    std::map<int, int> seen;
    constexpr int kRuns = 4000;
    for (int i = 0; i < kRuns; ++i) {
        // The weights sum to 10, so indexes 0 and 2 own half of the range each, while index 1 owns
        // a stretch of zero width.
        ++seen[DrawEngine::CumulativeIndex({5, 0, 5})];
    }
    EXPECT_EQ(seen.count(1), 0u);
    // Over 4000 runs the share's standard deviation is about 0.008, so 0.03 leaves nearly four of
    // them as room for chance.
    EXPECT_NEAR(seen[0] / static_cast<double>(kRuns), 0.5, 0.03);
    EXPECT_NEAR(seen[2] / static_cast<double>(kRuns), 0.5, 0.03);
    // With no positive weight, or no entry at all, there is nothing to pick and the result is -1.
    // A caller must check for it before using the value as an index.
    EXPECT_EQ(DrawEngine::CumulativeIndex({0, 0}), -1);
    EXPECT_EQ(DrawEngine::PoolIndex({}), -1);
}

TEST_F(DrawEngineTest, APoolWithOnePositiveWeightAlwaysGivesThatHero)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    // Only hero 4 can be drawn.
    for (PlayerData& row : Table_Player::Instance()->list_PlayerData) {
        row.Drawlots = row.Player == 4 ? 3 : 0;
    }
    const DrawEngine::Batch batch = DrawEngine::Draw(eShopDrawlots::Hero, 10, nullptr);
    ASSERT_EQ(batch.results.size(), 10u);
    for (const ObtainItem& item : batch.results) {
        EXPECT_EQ(item.ID, "Hero4");
    }
    // Each copy of this hero pays 300 stones. The batch only reports the sum; the account has
    // already been credited with it.
    EXPECT_DOUBLE_EQ(batch.StoneAmount, 10 * 300.0);  // class 4
    EXPECT_DOUBLE_EQ(Live().Common->Money_HeroStone, 3000.0);
    EXPECT_EQ(Counter(eShopDrawlots::Hero).DrawlotsCount, 10);
    EXPECT_TRUE(MyValue::dic_newPC().count(4));
    EXPECT_EQ(batch.save, eServerSave::a2_PC);
}

TEST_F(DrawEngineTest, EveryWeaponCopyPaysHalfItsEnchantCostAtItsLevel)
{
    // A single weapon in the table makes all three draws land on it, so its copies and stones can
    // be predicted.
    LoadShopTables({{"LSword_Katana", "B", 1, 7}});
    SC_UserInfo& account = ShopAccount(0.0);
    // Set before the draw, because the stones paid depend on the level the weapon has at that
    // moment.
    account.Weapons->Find("LSword_Katana")->Level = 10;
    const DrawEngine::Batch batch = DrawEngine::Draw(eShopDrawlots::Weapon, 3, nullptr);
    const double half = 0.5 * WeaponCard::Get_NeedSymbolStone(10, 7, true);
    // Works the cost out by hand for level 10 and base 7: the exponent is 9 * 0.011 + 1.1 = 1.199,
    // the cost about 10.31, half of it about 5.155, and three copies pay about 15.47.
    EXPECT_NEAR(half, 0.5 * std::pow(7.0f, 9 * 0.011f + 1.1f), 1e-3);
    EXPECT_DOUBLE_EQ(batch.StoneAmount, 3 * half);
    EXPECT_DOUBLE_EQ(account.Common->Money_WeaponStone, 3 * half);
    EXPECT_DOUBLE_EQ(account.Weapons->Find("LSword_Katana")->Amount, 3.0);
    EXPECT_TRUE(account.Weapons->Find("LSword_Katana")->Obtained);
    EXPECT_TRUE(MyValue::dic_newWeapon().count(ePcWeapon::LSword_Katana));
}

TEST_F(DrawEngineTest, RelicsPayNoStonesAndMarkTheirTabNew)
{
    LoadShopTables(Weapons());
    SC_UserInfo& account = ShopAccount(0.0);
    const DrawEngine::Batch batch = DrawEngine::Draw(eShopDrawlots::Relic, 30, nullptr);
    EXPECT_EQ(batch.results.size(), 30u);
    EXPECT_DOUBLE_EQ(batch.StoneAmount, 0.0);
    // Which relics come is random, so only the sum of copies over all of them is fixed.
    int copies = 0;
    for (const auto& entry : *account.Relics) {
        copies += entry.second.Amount;
    }
    EXPECT_EQ(copies, 30);
    EXPECT_FALSE(MyValue::dic_newRelic().empty());
    EXPECT_EQ(batch.save, eServerSave::a5_Relic);
}

TEST_F(DrawEngineTest, AnEmptyCandidateSetOrAMissingEntryIsRefusedWithOneLine)
{
    // The only weapon has weight 0, which leaves the pool without a candidate although the table
    // is not empty.
    LoadShopTables({{"LSword_Iron", "F", 0}});
    SC_UserInfo& account = ShopAccount(0.0);
    EXPECT_FALSE(DrawEngine::CanDraw(eShopDrawlots::Weapon, nullptr));
    EXPECT_EQ(errorLines().size(), 1u) << "one line per refusal";
    // No relic can be drawn at grade S, while a null grade list sets no such limit and the same
    // pool passes.
    const std::vector<eWeaponGrade> grades{eWeaponGrade::S};
    EXPECT_FALSE(DrawEngine::CanDraw(eShopDrawlots::Relic, &grades));
    EXPECT_TRUE(DrawEngine::CanDraw(eShopDrawlots::Relic, nullptr));
    // The account now knows one relic only. A draw could hit a relic with no entry to receive it,
    // so it is refused beforehand.
    account.Relics = std::make_shared<SC_UserInfo::RelicMap>();
    account.Relics->TryAdd("Relic_Attack", SC_Relic{});
    EXPECT_FALSE(DrawEngine::CanDraw(eShopDrawlots::Relic, nullptr));
    // Three refusals give three lines; the accepted call in between adds none.
    EXPECT_EQ(errorLines().size(), 3u);
}

}  // namespace
