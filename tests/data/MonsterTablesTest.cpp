// The monster table, the monster strength table and the account level table.

#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "data/Table_MonsterInfo.h"
#include "data/Table_MonsterLeveling.h"
#include "data/Table_UserLevel.h"

namespace {

using datatest::TableText;

// Feeds small monster, monster-strength and user-level tables to the table classes and checks the
// parsed rows, the look-ups and the lines that bad rows leave in the log. Monster rows come from
// one helper whose colour columns and summons count are pasted in as raw JSON, so a test can leave
// out a column or change a value's type. The level tests share a three-row table loaded by their
// fixture, and tests that need other rows load their own and use that reference instead.
std::string MonsterRow(int id, const std::string& name, const std::string& summonsCount, const std::string& colours)
{
    return R"({"MonsterTableID":)" + std::to_string(id) + R"(,"HP":120.5,"Name":")" + name +
           R"(","Summons":"Skeleton/Skeleton","SummonsCount":)" + summonsCount +
           R"(,"Attack1":1,"Attack2":2,"Attack3":3,"AttackSpeed":1,"AttackCoolTime":2,"MoveSpeed":3,)"
           R"("CollsionSize":0.5,"Avoid":0,"Exp":1,"Chapter":1,"Type":"Ranged","SummonsDalyTime":4)" + colours + "}";
}

const char* const kAllColours =
    R"(,"1ColorPow":1,"2ColorPow":2,"3ColorPow":3,"4ColorPow":4,"5ColorPow":5,"6ColorPow":6,"7ColorPow":7)";

class MonsterTablesTest : public datatest::DataTest {};

TEST_F(MonsterTablesTest, CopiesAreIndependent)
{
    const Table_MonsterInfo& table = LoadTable<Table_MonsterInfo>(
        TableText("table_monsterinfo", MonsterRow(7, "Skeleton", "2", kAllColours) + "," +
                                           MonsterRow(7, "Lich", "1", kAllColours)),
        "Table_MonsterInfo");
    std::optional<MonsterData> first = table.Get_MonsterBaseData(7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name, "Skeleton");  // two rows with one id: the first answers
    EXPECT_EQ(first->MaxHP, 120.5);
    EXPECT_EQ(first->Type, eMonsterType::Ranged);
    EXPECT_EQ(first->SummonsCount, 2);
    EXPECT_EQ(first->Gold, 0.0);
    EXPECT_EQ(first->listColorPow, (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
    // Changing the returned copy, its colour list included, must not reach the table or a later
    // copy; a shared list would leave the second look-up with no colours.
    first->HP = 1;
    first->listColorPow.clear();
    const std::optional<MonsterData> second = table.Get_MonsterBaseData(7);
    EXPECT_EQ(second->HP, 120.5);
    EXPECT_EQ(second->listColorPow.size(), 7u);
    EXPECT_EQ(table.list_basemonsterdata[0].listColorPow.size(), 7u);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(MonsterTablesTest, MissingIdGivesNothingAndTheMessage)
{
    const Table_MonsterInfo& table =
        LoadTable<Table_MonsterInfo>(TableText("table_monsterinfo", MonsterRow(7, "Skeleton", "0", kAllColours)),
                                     "Table_MonsterInfo");
    EXPECT_FALSE(table.Get_MonsterBaseData(8));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(errorLines()[0], "몬스터 정보가 테이블에 없습니다. 8");
}

TEST_F(MonsterTablesTest, MissingColourColumnShiftsTheLaterValues)
{
    // Colour 3 is left out. The values are appended as found, so 4 lands at index 2 and the list
    // ends with six entries; the row is kept and one key-check line is logged.
    const Table_MonsterInfo& table = LoadTable<Table_MonsterInfo>(
        TableText("table_monsterinfo",
                  MonsterRow(1, "Skeleton", "0",
                             R"(,"1ColorPow":1,"2ColorPow":2,"4ColorPow":4,"5ColorPow":5,"6ColorPow":6,"7ColorPow":7)")),
        "Table_MonsterInfo");
    ASSERT_EQ(table.list_basemonsterdata.size(), 1u);
    EXPECT_EQ(table.list_basemonsterdata[0].listColorPow, (std::vector<float>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(KeyCheckLines().size(), 1u);
}

TEST_F(MonsterTablesTest, SummonsCountMustBeAJsonInteger)
{
    // Each text is pasted into the row as it stands, so these are a JSON string, two numbers with
    // a decimal point and a boolean. Even 2.0 is refused, and only the good first row, with a
    // count of 3, remains.
    const char* const counts[] = {"\"2\"", "2.0", "2.5", "true"};
    for (const char* count : counts) {
        SCOPED_TRACE(count);
        // The log would grow across rounds, so it is emptied here for the count of one error line
        // to hold each time.
        clearLog();
        const Table_MonsterInfo& table = LoadTable<Table_MonsterInfo>(
            TableText("table_monsterinfo", MonsterRow(1, "Skeleton", "3", kAllColours) + "," +
                                               MonsterRow(2, "Skeleton", count, kAllColours)),
            "Table_MonsterInfo");
        EXPECT_EQ(table.list_basemonsterdata.size(), 1u);
        EXPECT_EQ(errorLines().size(), 1u);
    }
}

TEST_F(MonsterTablesTest, StrengthRowsByPosition)
{
    const Table_MonsterLeveling& table = LoadTable<Table_MonsterLeveling>(
        TableText("table_monsterleveling", R"({"Attack":1,"HP":10,"DropGold":2},{"Attack":1.5,"HP":15,"DropGold":3})"),
        "Table_MonsterLeveling");
    ASSERT_EQ(table.Get_list_LevelingData().size(), 2u);
    EXPECT_EQ(table.Get_list_LevelingData()[1].HP, 15.0);
    EXPECT_EQ(table.Get_list_LevelingData()[1].DropGold, 3.0);
}

class UserLevelTest : public datatest::DataTest {
protected:
    UserLevelTest()
    {
        table_ = &LoadTable<Table_UserLevel>(
            TableText("table_userlevel", R"({"Level":1,"NeedExp":100},{"Level":2,"NeedExp":300},{"Level":3,"NeedExp":600})"),
            "Table_UserLevel");
    }

    Table_UserLevel* table_ = nullptr;
};

TEST_F(UserLevelTest, LevelByExperience)
{
    struct Case {
        double exp;
        int level;
    };
    // A level's NeedExp is the total at which it is left: the answer is the first row whose
    // NeedExp is above the experience. So 99.5 gives 1, exactly 100 gives 2 and 300 gives 3; from
    // 600 on no row is above, and the last row's level stays.
    const Case cases[] = {{0, 1}, {99.5, 1}, {100, 2}, {299, 2}, {300, 3}, {600, 3}, {1e9, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(table_->Get_Level_byExp(c.exp), c.level) << c.exp;
    }
}

TEST_F(UserLevelTest, NeedExpLookUps)
{
    EXPECT_EQ(table_->Get_NeedExp(2), 300.0);
    // Levels outside the table give 0, as does the previous value for level 1 and below.
    EXPECT_EQ(table_->Get_NeedExp(0), 0.0);
    EXPECT_EQ(table_->Get_NeedExp(4), 0.0);
    EXPECT_EQ(table_->Get_PreviousNeedExp(1), 0.0);
    EXPECT_EQ(table_->Get_PreviousNeedExp(-5), 0.0);
    EXPECT_EQ(table_->Get_PreviousNeedExp(2), 100.0);
    EXPECT_EQ(table_->Get_LastLevel(), 3);
}

TEST_F(UserLevelTest, TableOrderNotLevelOrder)
{
    const Table_UserLevel& table = LoadTable<Table_UserLevel>(
        TableText("table_userlevel", R"({"Level":5,"NeedExp":50},{"Level":1,"NeedExp":10})"), "Table_UserLevel");
    // The 50 of the first row is above 20, so the search ends there with level 5 and does not get
    // to level 1.
    EXPECT_EQ(table.Get_Level_byExp(20), 5);
    EXPECT_EQ(table.Get_Level_byExp(60), 1);  // past every row: the last row's level
    EXPECT_EQ(table.Get_LastLevel(), 1);
}

TEST_F(UserLevelTest, RepeatedLevelStopsAndMissingCellsCountZero)
{
    clearLog();
    // The first row lacks NeedExp and the second lacks Level, so they are stored as level 1 with 0
    // and level 0 with 5. The third repeats level 1 and ends the load, so level 2 is not stored.
    // The three error lines are the two absent cells and the repeat.
    const Table_UserLevel& table = LoadTable<Table_UserLevel>(
        TableText("table_userlevel", R"({"Level":1},{"NeedExp":5},{"Level":1,"NeedExp":9},{"Level":2,"NeedExp":10})"),
        "Table_UserLevel");
    EXPECT_EQ(table.dic_UserLevelTableData.Count(), 2u);
    EXPECT_EQ(table.Get_NeedExp(1), 0.0);
    EXPECT_EQ(table.Get_NeedExp(0), 5.0);
    EXPECT_EQ(KeyCheckLines().size(), 2u);
    EXPECT_EQ(errorLines().size(), 3u);
}

TEST_F(UserLevelTest, EmptyTable)
{
    const Table_UserLevel& table = LoadTable<Table_UserLevel>(TableText("table_userlevel", ""), "Table_UserLevel");
    EXPECT_EQ(table.Get_LastLevel(), 0);
    EXPECT_EQ(table.Get_Level_byExp(10), 0);
}

}  // namespace
