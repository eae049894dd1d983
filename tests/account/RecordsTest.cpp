// The small operations of the section records.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "data/ShopTableData.h"
#include "data/Table_Achievement.h"

namespace {

using accounttest::AccountTest;

// An empty fixture that gives the record tests their own suite name. What they lean on, such as
// LoadTable, Pending and the account world, comes from AccountTest, so a record that needs
// prepared state gets a fixture of its own further down.
class RecordsTest : public AccountTest {};

// A relic's first copy takes it from level 0 to 1; a relic whose copies were spent keeps its level
// (it could otherwise pass its maximum).
TEST_F(RecordsTest, RelicCopiesRaiseTheLevelOnlyOfANeverObtainedRelic)
{
    // One relic before the call, the copies added, and the whole relic expected afterwards, so a
    // field that should stay put is checked as strictly as one that should change.
    struct Case {
        SC_Relic before;
        int add;
        SC_Relic after;
    };
    // The second row is the telling one: Amount is 0 but Obtained is true, so a level rule keyed
    // on an empty Amount would wrongly raise 7 to 8. The third row shows that several copies at
    // once only add up, 3 + 2 = 5.
    const Case cases[] = {
        {{0, 0, 0, false}, 1, {1, 1, 0, true}},
        {{0, 7, 2, true}, 1, {1, 7, 2, true}},
        {{3, 2, 0, true}, 2, {5, 2, 0, true}},
    };
    for (const Case& c : cases) {
        SC_Relic relic = c.before;
        relic.Add_Amount(c.add);
        EXPECT_EQ(relic.Amount, c.after.Amount);
        EXPECT_EQ(relic.Level, c.after.Level);
        EXPECT_EQ(relic.TranscendenceLevel, c.after.TranscendenceLevel);
        EXPECT_EQ(relic.Obtained, c.after.Obtained);
    }
}

class InventoryTest : public AccountTest {
protected:
    InventoryTest()
    {
        CountHooks();
        // The two entries start with opposite flags. WeaponBox_A is not new, so an add can be seen
        // to set the flag; VoltLarge is new, so a take can be seen to clear it.
        inventory.Dic_Inventory.TryAdd("WeaponBox_A", SC_InventoryData{2, false});
        inventory.Dic_Inventory.TryAdd("VoltLarge", SC_InventoryData{1, true});
    }
    // The result of Find is dereferenced unchecked, so the name must already have an entry; a test
    // for a missing kind has to look at Count instead.
    const SC_InventoryData& Entry(const std::string& name) { return *inventory.Dic_Inventory.Find(name); }

    SC_Inventory inventory;
};

TEST_F(InventoryTest, AddRaisesTheCountFlagsItNewAndLightsTheBadge)
{
    // 2 held plus 3 added gives 5. The hook list is compared as a whole, so a second badge call
    // for the same add would fail too.
    inventory.Add_Inven(eItem::WeaponBox_A, 3);
    EXPECT_EQ(Entry("WeaponBox_A").count, 5u);
    EXPECT_TRUE(Entry("WeaponBox_A").bNew);
    EXPECT_EQ(hookCalls, std::vector<std::string>{"Badge on"});
    EXPECT_EQ(Pending(), std::vector<eServerSave>{eServerSave::a8_Inventory});

    // Drops the mark left by the add, so that the ExistSave check at the end speaks for AllNotNew
    // alone: clearing the flags does not queue a save.
    ServerSaveBase::Clear_ServerSave();
    inventory.AllNotNew();
    EXPECT_FALSE(Entry("WeaponBox_A").bNew);
    EXPECT_FALSE(Entry("VoltLarge").bNew);
    EXPECT_EQ(hookCalls.back(), "Badge off");
    EXPECT_FALSE(ServerSaveBase::ExistSave());
}

TEST_F(InventoryTest, SubLowersTheCountAndClearsTheFlagWithoutTouchingTheBadge)
{
    // Takes the whole count, 1 - 1 = 0. The entry stays in the dictionary with count 0, which is
    // why Entry can still read it.
    inventory.Sub_Inven(eItem::VoltLarge, 1);
    EXPECT_EQ(Entry("VoltLarge").count, 0u);
    EXPECT_FALSE(Entry("VoltLarge").bNew);
    EXPECT_TRUE(hookCalls.empty());
    EXPECT_EQ(Pending(), std::vector<eServerSave>{eServerSave::a8_Inventory});
}

// Counts are unsigned: a take beyond the count, a kind without an entry or an add past the
// largest count is refused and logged rather than wrapped or invented.
TEST_F(InventoryTest, ImpossibleChangesAreRefusedAndLogged)
{
    struct Case {
        const char* name;
        bool add;
        eItem kind;
        std::uint64_t value;
    };
    // One below the largest count, so adding 1 would still fit and adding 2 is the smallest add
    // that overflows; unchecked, it would wrap the count to 0.
    inventory.Dic_Inventory.TryAdd("GoldChestLarge", SC_InventoryData{std::numeric_limits<std::uint64_t>::max() - 1, false});
    // The first row takes 3 from 2, which unsigned arithmetic would turn into a huge count.
    // HeroBox_1 is refused both ways because it has no entry, and Gold because it is not held in
    // this dictionary at all.
    const Case cases[] = {
        {"take more than held", false, eItem::WeaponBox_A, 3},
        {"take a kind without entry", false, eItem::HeroBox_1, 1},
        {"add a kind without entry", true, eItem::HeroBox_1, 1},
        {"add a kind that is no inventory kind", true, eItem::Gold, 1},
        {"add past the largest count", true, eItem::GoldChestLarge, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each row so that exactly one error line can be expected. Pending
        // saves and hook calls are not reset, since no row may produce any.
        clearLog();
        c.add ? inventory.Add_Inven(c.kind, c.value) : inventory.Sub_Inven(c.kind, c.value);
        EXPECT_EQ(errorLines().size(), 1u);
        EXPECT_FALSE(ServerSaveBase::ExistSave());
        EXPECT_TRUE(hookCalls.empty());
    }
    // The counts are read after all rows have run, so a refused change that still altered an entry
    // shows up here. The entry count of 3 proves that no refused add created HeroBox_1 or Gold.
    EXPECT_EQ(Entry("WeaponBox_A").count, 2u);
    EXPECT_EQ(Entry("GoldChestLarge").count, std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(inventory.Dic_Inventory.Count(), 3u);
}

TEST_F(RecordsTest, MailRewardParsesTheItemName)
{
    struct Case {
        const char* reward;
        eItem kind;
    };
    // Surrounding blanks are ignored, but the rest must match a whole name: "Golds" gives None
    // instead of matching the leading "Gold". An empty reward also gives None.
    for (const Case c : {Case{"Gold", eItem::Gold}, Case{"  Gold ", eItem::Gold}, Case{"Golds", eItem::None},
                         Case{"", eItem::None}, Case{"WeaponBox_SR", eItem::WeaponBox_SR}}) {
        SC_Mail mail;
        mail.Reward = c.reward;
        EXPECT_EQ(mail.GetReward(), c.kind) << c.reward;
    }
}

TEST_F(RecordsTest, AchievementStepsClampToThePurposeRows)
{
    // The percent sign is a placeholder that the loop below replaces with the purpose. ID and Step
    // stay 1 in every row, so the limit under test can only come from how many rows a purpose has.
    const std::string row = R"({"ID":1,"Step":1,"Purpose":"%","Count":10,"RewardType":"Diamond","RewardAmount":5})";
    std::string rows;
    // MonsterKill gets three rows and BossKill one, placed between them, so the rows of one
    // purpose need not be adjacent to be counted together.
    for (const char* purpose : {"MonsterKill", "BossKill", "MonsterKill", "MonsterKill"}) {
        std::string r = row;
        r.replace(r.find('%'), 1, purpose);
        rows += (rows.empty() ? "" : ",") + r;
    }
    LoadTable<Table_Achievement>("Table_Achievement", R"({"table_achievement":[)" + rows + "]}");
    struct Case {
        ePurpose purpose;
        int step;
        int after;
    };
    // With three MonsterKill rows, step 2 moves to 3, step 3 stays, and a stored 9 is pulled back
    // to 3. ShowAD has no rows, and its step 4 is left alone rather than clamped to 0.
    const Case cases[] = {
        {ePurpose::MonsterKill, 0, 1}, {ePurpose::MonsterKill, 2, 3}, {ePurpose::MonsterKill, 3, 3},
        {ePurpose::MonsterKill, 9, 3}, {ePurpose::BossKill, 1, 1},    {ePurpose::ShowAD, 4, 4},
    };
    for (const Case& c : cases) {
        SC_Achievement achievement{c.purpose, 0, c.step};
        achievement.Set_NextStep();
        EXPECT_EQ(achievement.Step, c.after) << static_cast<int>(c.purpose) << " from " << c.step;
    }
}

TEST_F(RecordsTest, BestKillOnlyRises)
{
    SC_AdventureData record{true, 1, 55};
    record.Set_BestMonsterKill(40);
    EXPECT_EQ(record.BestMonsterKillQuantity, 55);
    // Written directly, past the setter, because Set_BestMonsterKill could not lower 55 to 30
    // itself.
    record.BestMonsterKillQuantity = 30;
    record.Set_BestMonsterKill(40);
    EXPECT_EQ(record.BestMonsterKillQuantity, 40);
}

TEST_F(RecordsTest, SeasonPointsMarkTheSeasonPass)
{
    SC_SeasonPass pass;
    // Adding points also queues the season pass section for saving; the caller does not have to
    // mark it.
    pass.Add_Point(3);
    EXPECT_EQ(pass.Point, 3);
    EXPECT_EQ(Pending(), std::vector<eServerSave>{eServerSave::a10_SeasonPass});
}

class ShopTest : public AccountTest {
protected:
    // Expiries are judged against the server clock, so it is pinned to the same instant the tests
    // build their expiry dates from.
    ShopTest() { ServerInfo::ServerTime() = now; }

    static ShopTableData Row(eItem_Sub kind, int buyDiamond)
    {
        ShopTableData row;
        row.Type_Sub = kind;
        row.BuyDiamond = buyDiamond;
        return row;
    }

    const engine::DateTime now{2022, 5, 6, 12, 0, 0};
    SC_Shop shop;
};

TEST_F(ShopTest, TimedPackagesWaitForTheirExpiryAndTheirPrice)
{
    struct Case {
        const char* name;
        double expiryFromNow;
        int buyDiamond;
        double diamonds;
        bool canBuy;
    };
    // The expiry instant itself already allows buying, while half a second before does not, so the
    // comparison is finer than whole seconds. The first row holds 1000 diamonds at no price,
    // leaving the expiry as the only ground for refusal; 299 against 300 isolates the price.
    const Case cases[] = {
        {"one second before expiry", 1, 0, 1000, false},
        {"at expiry, price not held", 0, 300, 299, false},
        {"at expiry, price held", 0, 300, 300, true},
        {"after expiry, no price", -5, 0, 0, true},
        {"half a second before expiry", 0.5, 0, 0, false},
    };
    for (const Case& c : cases) {
        shop.PackageWeeklyTime3 = now.AddSeconds(c.expiryFromNow);
        Common().Money_Gem = c.diamonds;
        const ShopTableData row = Row(eItem_Sub::Package_Weekly3, c.buyDiamond);
        EXPECT_EQ(shop.CanBuy(&row), c.canBuy) << c.name;
    }
}

TEST_F(ShopTest, EachTimedKindReadsItsOwnExpiry)
{
    struct Case {
        eItem_Sub kind;
        // A pointer to member lets one loop set a different expiry field for each kind.
        engine::DateTime SC_Shop::*expiry;
    };
    const Case cases[] = {
        {eItem_Sub::Package_Month1, &SC_Shop::PackageMonthTime1},   {eItem_Sub::Package_Month4, &SC_Shop::PackageMonthTime4},
        {eItem_Sub::Package_30Days1, &SC_Shop::Package30DaysTime1}, {eItem_Sub::Package_30Days2, &SC_Shop::Package30DaysTime2},
        {eItem_Sub::Package_Weekly1, &SC_Shop::PackageWeeklyTime1}, {eItem_Sub::Package_Weekly6, &SC_Shop::PackageWeeklyTime6},
        {eItem_Sub::Package_Daily1, &SC_Shop::PackageDailyTime1},   {eItem_Sub::Package_Daily3, &SC_Shop::PackageDailyTime3},
    };
    for (const Case& c : cases) {
        // A new shop for each row leaves the other expiries at their defaults. A kind wired to the
        // wrong field would miss the date one hour ahead and fail the first expectation.
        SC_Shop fresh;
        fresh.*c.expiry = now.AddHours(1);
        const ShopTableData row = Row(c.kind, 0);
        EXPECT_FALSE(fresh.CanBuy(&row)) << static_cast<int>(c.kind);
        fresh.*c.expiry = now;
        EXPECT_TRUE(fresh.CanBuy(&row)) << static_cast<int>(c.kind);
    }
}

TEST_F(ShopTest, FirstPurchasePackageAndOtherRows)
{
    const ShopTableData first = Row(eItem_Sub::Package_Limit1, 0);
    // Only state 1 opens the first-purchase package; 0 and 2 both refuse it, so the field is no
    // plain yes-or-no flag.
    for (const int state : {0, 1, 2}) {
        shop.GetFirstInAppPackage = state;
        EXPECT_EQ(shop.CanBuy(&first), state == 1) << state;
    }
    // Package_Limit4 and rows without a sub kind pass despite a BuyDiamond of 9999, with no
    // diamonds set up here: CanBuy does not apply the price to them. A null row is refused.
    const ShopTableData limited = Row(eItem_Sub::Package_Limit4, 9999);
    const ShopTableData plain = Row(eItem_Sub::None, 9999);
    EXPECT_TRUE(shop.CanBuy(&limited));
    EXPECT_TRUE(shop.CanBuy(&plain));
    EXPECT_FALSE(shop.CanBuy(nullptr));
}

TEST_F(ShopTest, AdvertRemovalRunsWhileTheThirtyDayPackageRuns)
{
    EXPECT_FALSE(shop.ADRemover());  // the zero date
    shop.Package30DaysTime1 = now.AddDays(3);
    EXPECT_TRUE(shop.ADRemover());
    // At the expiry instant the removal has ended, the same instant at which CanBuy offers the
    // package again, so the two never overlap.
    shop.Package30DaysTime1 = now;
    EXPECT_FALSE(shop.ADRemover());
}

}  // namespace
