// The shop, draw-bonus and season-pass tables.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "account/SC_Common.h"
#include "data/Table_SeasonPass.h"
#include "data/Table_Shop.h"
#include "data/Table_ShopDrawlots.h"

namespace {

using datatest::TableText;

// Builds the JSON text of one shop row. `extra` is pasted right before the closing brace, so it
// must bring its own leading comma. `buyAD` is pasted without quotes, so the caller passes a whole
// JSON value: `true` gives a boolean cell, while text such as "yes" must carry its own quotes. No
// GoogleID is written here; each caller adds one.
std::string ShopRow(int id, const std::string& type, const std::string& sub, const std::string& extra,
                    const std::string& buyAD = "false")
{
    return R"({"ID":)" + std::to_string(id) + R"(,"Quantity":100,"Bonus":10,"FirstBuyBonus":100,"BuyAD":)" + buyAD +
           R"(,"BuyDiamond":0,"BuyVolt":0,"BuyGold":0,"AppleID":"","Icon":"i","Type":")" +
           type + R"(","Type_Sub":")" + sub +
           R"(","Timeattackticket":1,"Limit":3,"pvpticket":2,"GolVolticket":3,"MoneyEffect":1)" + extra + "}";
}

// The GoogleID ends in the row's ID, so row 6 gets `com.emberway.game.p6`, which a test can
// compare after the load.
std::string CashRow(int id, const std::string& type, const std::string& sub)
{
    return ShopRow(id, type, sub, R"(,"GoogleID":"com.emberway.game.p)" + std::to_string(id) + R"(")");
}

// Differs from CashRow only in the GoogleID cell, so differing `IsCash` results for the two come
// from that cell.
std::string FreeRow(int id, const std::string& type, const std::string& sub)
{
    return ShopRow(id, type, sub, R"(,"GoogleID":"")");
}

// Count is derived as 100 times the index, so index 2 carries 200. `grades` is one cell holding a
// comma-separated list, which the loader has to split.
std::string BonusRow(const std::string& type, int index, const std::string& grades)
{
    return R"({"Type":")" + type + R"(","Index":)" + std::to_string(index) + R"(,"Count":)" +
           std::to_string(100 * index) + R"(,"Grade":")" + grades + R"("})";
}

class ShopTablesTest : public datatest::DataTest {
protected:
    // Takes rows already joined by commas; an empty string gives a table without rows.
    Table_Shop& LoadShop(const std::string& rows)
    {
        return LoadTable<Table_Shop>(TableText("table_shop", rows), "Table_Shop");
    }

    Table_ShopDrawlots& LoadBonus(const std::string& rows)
    {
        return LoadTable<Table_ShopDrawlots>(TableText("table_shopdrawlots", rows), "Table_ShopDrawlots");
    }

    /// The live account's draw records with the given bonus levels (Weapon, Symbol, Hero, Relic).
    void BonusLevels(const std::vector<int>& levels)
    {
        // A new SC_Common replaces the old one, so records of an earlier call don't linger: `{3,
        // 1, 2, 1}` followed by `{1}` leaves a single record.
        LiveAccount().Common = std::make_shared<SC_Common>();
        // A record carries no draw kind here; its position in the list decides that. The levels
        // must therefore come in the order Weapon, Symbol, Hero, Relic, and a shorter list leaves
        // the later kinds without a record.
        for (const int level : levels) {
            SC_Drawlots record;
            record.DrawlotsBounsIndex = level;
            LiveAccount().Common->list_Drawlots.push_back(record);
        }
    }
};

TEST_F(ShopTablesTest, RowsAndLookUps)
{
    // The Gold row sits between the two Diamond rows, so the list by kind has to filter the whole
    // table rather than take neighbouring rows.
    const Table_Shop& shop = LoadShop(CashRow(6, "Diamond", "None") + "," + FreeRow(1, "Gold", "None") + "," +
                                      CashRow(7, "Diamond", "None") + "," + CashRow(11, "GoldPass", "None"));
    EXPECT_EQ(Table_Shop::Instance(), &shop);
    const std::vector<const ShopTableData*> diamonds = shop.Get_ShopDataList(eItem::Diamond);
    // A fatal check, since the next lines index into the list and would read past its end if it
    // were shorter.
    ASSERT_EQ(diamonds.size(), 2u);
    EXPECT_EQ(diamonds[0]->ID, 6);
    EXPECT_EQ(diamonds[1]->ID, 7);
    // A kind without rows gives an empty list, whereas the single-row look-ups below answer null.
    EXPECT_TRUE(shop.Get_ShopDataList(eItem::Volt).empty());

    const ShopTableData* pack = shop.Get_ShopData(6);
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->IsCash());
    EXPECT_EQ(pack->GoogleID, "com.emberway.game.p6");
    EXPECT_EQ(pack->Quantity, 100);
    EXPECT_EQ(pack->Bonus, 10);
    EXPECT_EQ(pack->FirstBuyBonus, 100);
    EXPECT_EQ(pack->Timeattackticket, 1);
    EXPECT_EQ(pack->pvpticket, 2);
    EXPECT_EQ(pack->GolVolticket, 3);
    EXPECT_EQ(pack->Limit, 3);
    EXPECT_EQ(pack->MoneyEffect, 1);
    EXPECT_FALSE(shop.Get_ShopData(1)->IsCash());
    EXPECT_EQ(shop.Get_ShopData(eItem::GoldPass)->ID, 11);
    EXPECT_EQ(shop.Get_ShopData(eItem::Diamond)->ID, 6) << "the first row of the kind";
    EXPECT_EQ(shop.Get_ShopData(eItem::StarPass), nullptr);
    EXPECT_EQ(shop.Get_ShopData(99), nullptr);
}

TEST_F(ShopTablesTest, FreePackageListAlwaysHoldsFour)
{
    // Rows 121 and 122 share a sub-type and Package_Month4 has no row, which covers both the
    // duplicate and the gap.
    const Table_Shop& shop =
        LoadShop(FreeRow(101, "Package_Limit", "Package_Limit1") + "," + FreeRow(118, "Package_Weekly", "Package_Weekly6") +
                 "," + FreeRow(121, "Package_Daily", "Package_Daily3") + "," +
                 FreeRow(122, "Package_Daily", "Package_Daily3"));
    const std::vector<const ShopTableData*> free = shop.Get_ShopDataPackageNotificationList();
    ASSERT_EQ(free.size(), 4u);
    ASSERT_NE(free[0], nullptr);
    EXPECT_EQ(free[0]->ID, 101);
    // A missing sub-type keeps its slot as null instead of closing the gap, so the slots stay
    // Limit1, Month4, Weekly6, Daily3. Code that walks this list has to check each entry.
    EXPECT_EQ(free[1], nullptr) << "no Package_Month4 row";
    EXPECT_EQ(free[2]->ID, 118);
    EXPECT_EQ(free[3]->ID, 121) << "the first row of the sub-type";
    EXPECT_EQ(shop.Get_ShopData(eItem_Sub::Package_Weekly6)->Type, eItem::Package_Weekly);
    EXPECT_EQ(shop.Get_ShopData(eItem_Sub::Package_Month1), nullptr);

    // Even without a single row the list has its four slots, all null.
    const Table_Shop& empty = LoadShop("");
    EXPECT_EQ(empty.Get_ShopDataPackageNotificationList(), (std::vector<const ShopTableData*>(4, nullptr)));
}

TEST_F(ShopTablesTest, AdvertFlagReadsTrueOrFalseOnly)
{
    const std::string free = R"(,"GoogleID":"")";
    // The cells are quoted text with blanks around it, quoted text in mixed case, a word that is
    // neither value, and a plain JSON boolean. The fourth row is valid, so its absence afterwards
    // shows that the load stopped rather than skipped row 3.
    const Table_Shop& shop =
        LoadShop(ShopRow(1, "Gold", "None", free, R"(" TRUE ")") + "," + ShopRow(2, "Gold", "None", free, R"("fAlse")") +
                 "," + ShopRow(3, "Gold", "None", free, R"("yes")") + "," + ShopRow(4, "Gold", "None", free, "true"));
    ASSERT_EQ(shop.list_ShopData.size(), 2u) << "the load stops at the bad cell";
    EXPECT_TRUE(shop.list_ShopData[0].BuyAD);
    EXPECT_FALSE(shop.list_ShopData[1].BuyAD);
    EXPECT_FALSE(shop.loadedToEnd());
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("BuyAD"), std::string::npos);
}

TEST_F(ShopTablesTest, GradeListsKeepTheCellsOrder)
{
    // The Hero row stands among the Weapon rows to show that rows are grouped by Type, each group
    // in table order. The Weapon list thus holds indexes 1, 2 and 3.
    const Table_ShopDrawlots& table =
        LoadBonus(BonusRow("Weapon", 1, "C,B,A") + "," + BonusRow("Weapon", 2, "S") + "," +
                  BonusRow("Hero", 1, "F, D") + "," + BonusRow("Weapon", 3, "A,,Q"));
    const std::vector<ShopDrawlotsData>* weapon = table.Dic_Data.Find(eShopDrawlots::Weapon);
    ASSERT_NE(weapon, nullptr);
    ASSERT_EQ(weapon->size(), 3u);
    EXPECT_EQ((*weapon)[0].list_grade, (std::vector<eWeaponGrade>{eWeaponGrade::C, eWeaponGrade::B, eWeaponGrade::A}));
    EXPECT_EQ((*weapon)[1].list_grade, (std::vector<eWeaponGrade>{eWeaponGrade::S}));
    // Neither the empty piece nor the unknown letter is dropped or stops the load. "A,,Q" becomes
    // three entries, with None in the places of the last two, so positions still match the cell.
    EXPECT_EQ((*weapon)[2].list_grade,
              (std::vector<eWeaponGrade>{eWeaponGrade::A, eWeaponGrade::None, eWeaponGrade::None}));
    EXPECT_EQ((*weapon)[1].Count, 200);
    // The cell is "F, D": the blank after the comma doesn't keep D from being recognised.
    EXPECT_EQ(table.Dic_Data.Find(eShopDrawlots::Hero)->at(0).list_grade,
              (std::vector<eWeaponGrade>{eWeaponGrade::F, eWeaponGrade::D}));
    EXPECT_EQ(table.Get_TotalListCount(eShopDrawlots::Weapon), 3);
    EXPECT_EQ(table.Get_TotalListCount(eShopDrawlots::Hero), 1);
}

TEST_F(ShopTablesTest, BonusRowFollowsTheAccountsLevel)
{
    std::string rows;
    for (int index = 1; index <= 5; ++index) {
        // Every Weapon row leaves a trailing comma, so the Symbol row can be appended directly
        // after the loop.
        rows += BonusRow("Weapon", index, "C") + ",";
    }
    rows += BonusRow("Symbol", 1, "C") + "," + BonusRow("Hero", 1, "F") + "," + BonusRow("Relic", 1, "D");
    const Table_ShopDrawlots& table = LoadBonus(rows);

    EXPECT_EQ(table.Get_ShopDrawlotsData(eShopDrawlots::Weapon), nullptr) << "no account yet";
    // Weapon is at level 3, Symbol at 1, Hero at 2 and Relic at 1. The level is matched against
    // the row's Index.
    BonusLevels({3, 1, 2, 1});
    ASSERT_NE(table.Get_ShopDrawlotsData(eShopDrawlots::Weapon), nullptr);
    EXPECT_EQ(table.Get_ShopDrawlotsData(eShopDrawlots::Weapon)->Index, 3);
    EXPECT_EQ(table.Get_TotalListCount(eShopDrawlots::Weapon), 5);
    EXPECT_EQ(table.Get_ShopDrawlotsData(eShopDrawlots::Symbol)->Index, 1);
    EXPECT_EQ(table.Get_ShopDrawlotsData(eShopDrawlots::Hero), nullptr) << "no hero row at level 2";
    // The level is changed in place, without reloading the table. The next call must return row 5,
    // so the chosen row can't be cached between calls.
    LiveAccount().Common->list_Drawlots[0].DrawlotsBounsIndex = 5;
    EXPECT_EQ(table.Get_ShopDrawlotsData(eShopDrawlots::Weapon)->Index, 5);
    // The table does have a Relic row at index 1, so this null comes from the account side: one
    // record covers Weapon only.
    BonusLevels({1});
    EXPECT_EQ(table.Get_ShopDrawlotsData(eShopDrawlots::Relic), nullptr) << "the account has no relic record";
}

TEST_F(ShopTablesTest, DrawKindWithoutRowsIsAnError)
{
    const Table_ShopDrawlots& table = LoadBonus(BonusRow("Weapon", 1, "C"));
    // All four records exist, so a missing account or record can't explain the outcome. A kind
    // with no rows at all throws, unlike a kind that has rows but none at the account's level,
    // which gives null.
    BonusLevels({1, 1, 1, 1});
    EXPECT_THROW(table.Get_ShopDrawlotsData(eShopDrawlots::Relic), std::out_of_range);
    EXPECT_THROW(table.Get_TotalListCount(eShopDrawlots::Symbol), std::out_of_range);
}

TEST_F(ShopTablesTest, TypeAndGradeAreRequired)
{
    // The middle row lacks its Grade cell, with a good row on either side to show what is kept and
    // what is never reached.
    const Table_ShopDrawlots& noGrade =
        LoadBonus(BonusRow("Weapon", 1, "C") + R"(,{"Type":"Relic","Index":1,"Count":5},)" + BonusRow("Hero", 1, "F"));
    EXPECT_FALSE(noGrade.loadedToEnd());
    EXPECT_EQ(noGrade.Dic_Data.Find(eShopDrawlots::Weapon)->size(), 1u);
    ASSERT_NE(noGrade.Dic_Data.Find(eShopDrawlots::Relic), nullptr) << "the kind's list made before the stop stays";
    // The kind's list is made before Grade is read, and the row is added only after it. A failed
    // load can therefore leave a kind that is found but has no rows.
    EXPECT_TRUE(noGrade.Dic_Data.Find(eShopDrawlots::Relic)->empty());
    EXPECT_EQ(noGrade.Dic_Data.Find(eShopDrawlots::Hero), nullptr);
    // Counted before the second load below, so it covers the first table alone.
    EXPECT_EQ(errorLines().size(), 1u);

    // Without a Type there is no kind to make a list for, so here nothing is left behind.
    const Table_ShopDrawlots& noType = LoadBonus(R"({"Index":1,"Count":5,"Grade":"C"})");
    EXPECT_FALSE(noType.loadedToEnd());
    EXPECT_TRUE(noType.Dic_Data.Empty());
}

TEST_F(ShopTablesTest, SeasonPassSteps)
{
    // Adjacent literals join into one text, so the comma between the two objects has to sit at the
    // end of the second piece. The first step uses different counts for its three rewards (50,
    // 150, 5), which would expose columns read into the wrong field.
    const std::string rows =
        R"({"Step":1,"Point":100,"FreeRewardCount":50,"GoldRewardCount":150,"StarRewardCount":5,"ChargePointDia":100,)"
        R"("ChargePointAD":50,"FreeRewardType":"Diamond","GoldRewardType":"WeaponTicket","StarRewardType":"HeroTicket"},)"
        R"({"Step":2,"Point":120,"FreeRewardCount":1,"GoldRewardCount":1,"StarRewardCount":1,"ChargePointDia":1,)"
        R"("ChargePointAD":1,"FreeRewardType":"Gold","GoldRewardType":"Gold","StarRewardType":"Gold"})";
    const Table_SeasonPass& table = LoadTable<Table_SeasonPass>(TableText("table_seasonpass", rows), "Table_SeasonPass");
    ASSERT_EQ(table.Get_SeasonPassDatas().size(), 2u);
    // Steps count from 1: step 1 gives the first row, step 2 the one with 120 points, and step 3
    // is past the end and gives null.
    const SeasonPassTableData* first = table.Get_SeasonPassTableData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GoldRewardType, eItem::WeaponTicket);
    EXPECT_EQ(first->GoldRewardCount, 150);
    EXPECT_EQ(first->StarRewardType, eItem::HeroTicket);
    EXPECT_EQ(first->ChargePointAD, 50);
    EXPECT_EQ(table.Get_SeasonPassTableData(2)->Point, 120);
    EXPECT_EQ(table.Get_SeasonPassTableData(3), nullptr);
}

}  // namespace
