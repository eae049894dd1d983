// The chapter, time-attack, gold-raid and profile-set tables.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "DataTestSupport.h"
#include "data/Table_Chapter.h"
#include "data/Table_GolVolAttack.h"
#include "data/Table_ProfileSet.h"
#include "data/Table_TimeAttack.h"

namespace {

using datatest::TableText;

// Loads chapter, time-attack, gold-raid and profile tables from short JSON texts and checks the
// values read, the look-ups and the rule that locks stages. Repeat, chapter and stage are packed
// into one progress number, and a stage is open once that number reaches its UnLockCondition;
// time-attack and gold-raid rows follow the same rule. StageRow uses its index for both Index and
// Map, and gives SymbolStone as quoted text that must still be read as a number.
std::string StageRow(int index, int unlock)
{
    return R"({"Index":)" + std::to_string(index) + R"(,"Map":)" + std::to_string(index) +
           R"(,"Time":60,"WeaponStone":5,"SymbolStone":"7","MonsterLevelingIndex":150,"UnLockCondition":)" +
           std::to_string(unlock) + R"(,"Name":"TimeAttackName_01","IconName":"icon"})";
}

class ProgressTablesTest : public datatest::DataTest {};

TEST_F(ProgressTablesTest, ChapterSectionsAndRepeatRewards)
{
    const std::string row =
        R"({"Chapter":2,"RewardType1":"Diamond","RewardAmount1":100,"RewardType2":"Gold","RewardAmount2":200,)"
        R"("RewardType3":"Volt","RewardAmount3":300,"RewardType4":"HeroTicket","RewardAmount4":4,"StageMax":10,"Name":"2-2","Icon":"c"})";
    const Table_Chapter& table = LoadTable<Table_Chapter>(TableText("table_chapter", row, "3"), "Table_Chapter");
    ASSERT_EQ(table.Get_ChapterDatas().size(), 1u) << "no version check";
    const ChapterTableData& section = table.Get_ChapterDatas()[0];
    // The row holds only the last stage, 10; the first is derived from it as 6, which makes five
    // stages in the section.
    EXPECT_EQ(section.Get_FirstStage(), 6);
    EXPECT_EQ(section.StageMax, 10);
    struct Case {
        int repeat;
        eItem type;
        int amount;
    };
    // Repeats 1, 2 and 3 pick the reward of the same number, and the other values tried, 0
    // included, fall to the fourth.
    for (const Case& c : {Case{1, eItem::Diamond, 100}, Case{2, eItem::Gold, 200}, Case{3, eItem::Volt, 300},
                          Case{4, eItem::HeroTicket, 4}, Case{5, eItem::HeroTicket, 4}, Case{20, eItem::HeroTicket, 4},
                          Case{0, eItem::HeroTicket, 4}}) {
        EXPECT_EQ(section.Get_RepeatReward(c.repeat).Type, c.type) << c.repeat;
        EXPECT_EQ(section.Get_RepeatReward(c.repeat).Amount, c.amount) << c.repeat;
    }
}

TEST_F(ProgressTablesTest, TimeAttackStagesByPosition)
{
    const Table_TimeAttack& table = LoadTable<Table_TimeAttack>(
        TableText("table_timeattack", StageRow(1, 1) + "," + StageRow(2, 30'001) + "," + StageRow(3, 100'000'001)),
        "Table_TimeAttack");
    const TimeAttackData& first = table.GetTimeAttackData(0);
    EXPECT_EQ(first.Index, 1);
    EXPECT_EQ(first.Map, 1);
    EXPECT_EQ(first.SymbolStone, 7u);
    EXPECT_EQ(first.MonsterLevelingIndex, 150);
    EXPECT_EQ(first.Name, "TimeAttackName_01");
    // The argument is a position counted from 0, not the Index column: position 2 holds the row
    // with Index 3. With three rows, 3 and -1 throw instead of returning a row.
    EXPECT_EQ(table.GetTimeAttackData(2).Index, 3);
    EXPECT_THROW(table.GetTimeAttackData(3), std::out_of_range);
    EXPECT_THROW(table.GetTimeAttackData(-1), std::out_of_range);
}

TEST_F(ProgressTablesTest, UnlockConditionAgainstBestProgress)
{
    TimeAttackData chapterFour;
    // The condition is a packed progress, (repeat - 1) × 100'000'000 + (chapter - 1) × 10'000 +
    // stage, so 30'001 stands for 1-4-1 and 100'000'001 for 2-1-1.
    chapterFour.UnLockCondition = 30'001;
    TimeAttackData secondRun;
    secondRun.UnLockCondition = 100'000'001;
    struct Case {
        int repeat, chapter, stage;
        bool chapterFourLocked, secondRunLocked;
    };
    // 1-3-15 packs to 20'015, below 30'001, so the stage stays locked; 1-4-1 packs to 30'001
    // exactly and opens it. 2-1-1 packs higher than 1-5-15, so starting the second repeat opens
    // both.
    for (const Case& c : {Case{1, 1, 1, true, true}, Case{1, 3, 15, true, true}, Case{1, 4, 1, false, true},
                          Case{1, 5, 15, false, true}, Case{2, 1, 1, false, false}, Case{20, 5, 15, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.repeat << "-" << c.chapter << "-" << c.stage);
        EXPECT_EQ(chapterFour.IsLocked(c.repeat, c.chapter, c.stage), c.chapterFourLocked);
        EXPECT_EQ(secondRun.IsLocked(c.repeat, c.chapter, c.stage), c.secondRunLocked);
    }
    EXPECT_EQ(AdventureDataBase::Get_Progress(1, 3, 15), 20'015);
    EXPECT_EQ(AdventureDataBase::Get_Progress(22, 1, 1), 2'100'000'001LL) << "no 32-bit overflow";
    GolVolAttackData raid;
    raid.UnLockCondition = 10'001;
    EXPECT_TRUE(raid.IsLocked(1, 1, 15));
    EXPECT_FALSE(raid.IsLocked(1, 2, 1));
}

TEST_F(ProgressTablesTest, GoldRaidStages)
{
    // The gold amount is the largest unsigned 64-bit value, given as text; a detour through a
    // signed or floating type would not bring it back exactly.
    const std::string row =
        R"({"Index":1,"Map":1,"Time":90,"MonsterLevelingIndex":30,"UnLockCondition":1,"Gold":"18446744073709551615",)"
        R"("Volt":3,"Name":"골볼어택 1단계","IconName":"i"})";
    const Table_GolVolAttack& table =
        LoadTable<Table_GolVolAttack>(TableText("table_golvolattack", row, "9"), "Table_GolVolAttack");
    ASSERT_EQ(table.Get_GolVolDatas().size(), 1u) << "no version check";
    const GolVolAttackData& stage = table.Get_GolVolDatas()[0];
    EXPECT_EQ(stage.Gold, 18446744073709551615u);
    EXPECT_EQ(stage.Volt, 3u);
    EXPECT_EQ(stage.Time, 90);
    EXPECT_EQ(stage.Name, "골볼어택 1단계");
}

TEST_F(ProgressTablesTest, ProfileItems)
{
    const std::string rows = R"({"ID":1,"PriceDia":0,"PriceVolt":0,"Icon":"Profile_Frame01","Type":"Frame"},)"
                             R"({"ID":501,"PriceDia":300.5,"PriceVolt":3000,"Icon":"Archer","Type":"Heroface"},)"
                             R"({"ID":502,"PriceDia":1,"PriceVolt":1,"Icon":"x","Type":"Hat"})";
    const Table_ProfileSet& table = LoadTable<Table_ProfileSet>(TableText("table_profileset", rows), "Table_ProfileSet");
    // All three rows are kept, even the one whose Type has no matching kind.
    ASSERT_EQ(table.Get_ProfileSetList().size(), 3u);
    const ProfileSetTableData* face = table.Get_ProfileSetData(501);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->ItemType, eItem::Heroface);
    EXPECT_EQ(face->PriceDia, 300.5);
    EXPECT_EQ(face->Icon, "Archer");
    EXPECT_EQ(table.Get_ProfileSetData(1)->ItemType, eItem::Frame);
    EXPECT_EQ(table.Get_ProfileSetData(502)->ItemType, eItem::None) << "an undefined kind reads as None";
    EXPECT_EQ(table.Get_ProfileSetData(77), nullptr);
}

}  // namespace
