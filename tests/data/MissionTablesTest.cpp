// The achievement, daily mission, guide-quest and attendance tables, the daily-mission claim check and
// the start of the next server day.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "account/SC_Common.h"
#include "account/SC_Mission.h"
#include "account/ServerInfo.h"
#include "data/MissionBookkeeping.h"
#include "data/Table_Achievement.h"
#include "data/Table_Attendance.h"
#include "data/Table_DailyMission.h"
#include "data/Table_Quest.h"

namespace {

using datatest::TableText;

// Builds small JSON tables in memory, loads them through the table classes and checks what the
// look-ups return for achievements, daily missions, guide quests and attendance. The row helpers
// write the text of single rows, which the tests join with commas and wrap with TableText before
// LoadTable parses it. The daily claim check depends on shared state, namely the loaded daily
// table, the live account and its mission records, so a test sets these up before asking
// MissionBookkeeping.
std::string MissionRow(int id, const std::string& purpose, int count, const std::string& extra = "")
{
    return R"({"ID":)" + std::to_string(id) + R"(,"Purpose":")" + purpose + R"(","Count":)" + std::to_string(count) +
           R"(,"RewardType":"Diamond","RewardAmount":50)" + extra + "}";
}

// Passes the step through the extra text of MissionRow, which is spliced in before the closing
// brace, so that text must begin with its own comma.
std::string StepRow(int id, int step, const std::string& purpose, int count)
{
    return MissionRow(id, purpose, count, R"(,"Step":)" + std::to_string(step));
}

class MissionTablesTest : public datatest::DataTest {
protected:
    Table_DailyMission& LoadDaily(const std::string& rows)
    {
        return LoadTable<Table_DailyMission>(TableText("table_dailymission", rows), "Table_DailyMission");
    }

    /// The live account's daily records, made fresh.
    std::vector<SC_DailyMission>& DailyRecords()
    {
        // A new SC_Mission replaces the old one at every call, so a second call drops records
        // assigned through the first. Assign the whole list to the returned reference, as the
        // claim tests do.
        LiveAccount().Missions = std::make_shared<SC_Mission>();
        return LiveAccount().Missions->DailyMission;
    }

    static SC_DailyMission Record(int id, int count, bool taken)
    {
        SC_DailyMission record;
        record.ID = id;
        record.Count = count;
        record.GetReward = taken;
        return record;
    }
};

TEST_F(MissionTablesTest, AchievementLadders)
{
    const Table_Achievement& table = LoadTable<Table_Achievement>(
        TableText("table_achievement",
                  StepRow(1, 1, "MonsterKill", 100) + "," + StepRow(2, 1, "BossKill", 5) + "," +
                      StepRow(3, 2, "MonsterKill", 300)),
        "Table_Achievement");
    EXPECT_EQ(Table_Achievement::Instance(), &table);

    // With true only the first step of each ladder comes back: IDs 1 and 2 have step 1, while ID 3
    // is step 2 of MonsterKill and is left out. With false all three rows come back.
    const std::vector<const MissionCommon*> first = table.Get_AchievementDatas(true);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->ID, 1);
    EXPECT_EQ(first[1]->ID, 2);
    // Compares addresses, not contents: the returned pointers lead into List_AchievementData, so
    // they hold only while that list stays in place.
    EXPECT_EQ(first[0], &table.List_AchievementData[0]) << "the table's own rows";
    EXPECT_EQ(table.Get_AchievementDatas(false).size(), 3u);

    EXPECT_EQ(table.Get_PurposeCount(ePurpose::MonsterKill), 2);
    EXPECT_EQ(table.Get_PurposeCount(ePurpose::SummonHero), 0);
    ASSERT_NE(table.Get_AchievementData(ePurpose::MonsterKill, 2), nullptr);
    EXPECT_EQ(table.Get_AchievementData(ePurpose::MonsterKill, 2)->Count, 300);
    EXPECT_EQ(table.Get_AchievementData(ePurpose::MonsterKill, 3), nullptr) << "no step past the top";
    EXPECT_EQ(table.List_AchievementData[1].RewardType, eItem::Diamond);
    EXPECT_EQ(table.List_AchievementData[1].RewardAmount, 50u);
}

TEST_F(MissionTablesTest, DailyRowsReadBackWithTheDailyStep)
{
    // Row 1 carries a Step of 4 to show that the column is ignored; rows 2 and 3 have none, and
    // all three must read -2.
    const Table_DailyMission& table = LoadDaily(MissionRow(1, "MonsterKill", 10, R"(,"Step":4)") + "," +
                                                MissionRow(2, "BossKill", 2) + "," + MissionRow(3, "MonsterKill", 99));
    ASSERT_EQ(table.Get_DailyMissionDatas().size(), 3u);
    for (const MissionCommon& row : table.Get_DailyMissionDatas()) {
        EXPECT_EQ(row.Step, -2) << row.ID;
    }
    ASSERT_NE(table.Get_DailyMissionData(ePurpose::MonsterKill), nullptr);
    EXPECT_EQ(table.Get_DailyMissionData(ePurpose::MonsterKill)->ID, 1) << "the earlier of two rows";
    EXPECT_EQ(table.Get_DailyMissionData(ePurpose::ShowAD), nullptr);
    // No "Step" column is read, so a row without one logs nothing.
    EXPECT_TRUE(KeyCheckLines().empty());
}

TEST_F(MissionTablesTest, ClaimCheckPairsRecordsWithRowsByID)
{
    LoadDaily(MissionRow(1, "MonsterKill", 10) + "," + MissionRow(2, "BossKill", 2) + "," + MissionRow(3, "PvP", 3));
    struct Case {
        const char* what;
        std::vector<SC_DailyMission> records;
        bool claimable;
    };
    // The targets are 10 for ID 1, 2 for ID 2 and 3 for ID 3. A count equal to the target is
    // enough: in the second case record 2 has 2 of 2. One such untaken record makes the whole
    // check true, and a taken one no longer counts.
    const std::vector<Case> cases = {
        {"nothing reached", {Record(1, 9, false), Record(2, 1, false), Record(3, 0, false)}, false},
        {"one reached", {Record(1, 9, false), Record(2, 2, false), Record(3, 0, false)}, true},
        {"reached but taken", {Record(1, 10, true), Record(2, 2, true), Record(3, 3, true)}, false},
        // Records in another order than the rows: record 3's count must meet row 3's target, not row 1's.
        {"reordered, not reached", {Record(3, 2, false), Record(1, 9, false), Record(2, 1, false)}, false},
        {"reordered, reached", {Record(3, 3, false), Record(1, 0, false), Record(2, 0, false)}, true},
        // Fewer records than rows: the missing one counts for nothing, nothing is read past the list.
        {"fewer records", {Record(1, 0, false)}, false},
        {"fewer records, reached", {Record(2, 5, false)}, true},
        // A record whose row the table no longer has.
        {"stale record", {Record(7, 100, false)}, false},
        {"no records", {}, false},
    };
    for (const Case& c : cases) {
        DailyRecords() = c.records;
        EXPECT_EQ(MissionBookkeeping::CanGetDailyMission(), c.claimable) << c.what;
    }
}

TEST_F(MissionTablesTest, ClaimCheckWithExtendedTableOrMissingPieces)
{
    // The order of these steps matters: they add one piece at a time, so each false answer is due
    // to the next piece still being absent. Calling LiveAccount() earlier would spoil the "no
    // account" checks.
    EXPECT_FALSE(MissionBookkeeping::CanGetDailyMission()) << "no table, no account";
    LoadDaily(MissionRow(1, "MonsterKill", 10) + "," + MissionRow(2, "BossKill", 2));
    EXPECT_FALSE(MissionBookkeeping::CanGetDailyMission()) << "no account";
    LiveAccount();
    EXPECT_FALSE(MissionBookkeeping::CanGetDailyMission()) << "no missions section";
    DailyRecords() = {Record(2, 2, false), Record(2, 0, false)};
    EXPECT_TRUE(MissionBookkeeping::CanGetDailyMission()) << "the first record of an ID is the one counted";
    // The same ID twice with the order turned round: the first record has 0 of 2 and decides, so
    // the 9 in the second changes nothing.
    DailyRecords() = {Record(2, 0, false), Record(2, 9, false)};
    EXPECT_FALSE(MissionBookkeeping::CanGetDailyMission());
}

TEST_F(MissionTablesTest, ClaimCheckOnEmptyTable)
{
    LoadDaily("");
    DailyRecords() = {Record(1, 100, false)};
    EXPECT_FALSE(MissionBookkeeping::CanGetDailyMission());
}

TEST_F(MissionTablesTest, NextServerDay)
{
    struct Case {
        engine::DateTime now;
        engine::DateTime next;
    };
    // The cases cover a time just before midnight, midnight itself, which already belongs to the
    // new day and so leads to the one after, the leap day of 2024 and the turn of a year.
    const std::vector<Case> cases = {
        {engine::DateTime(2024, 3, 9, 23, 59, 59, 250), engine::DateTime(2024, 3, 10)},
        {engine::DateTime(2024, 3, 10), engine::DateTime(2024, 3, 11)},
        {engine::DateTime(2024, 2, 28, 12, 0, 0), engine::DateTime(2024, 2, 29)},
        {engine::DateTime(2023, 12, 31, 0, 0, 1), engine::DateTime(2024, 1, 1)},
    };
    for (const Case& c : cases) {
        ServerInfo::ServerTime() = c.now;
        const engine::DateTime next = MissionBookkeeping::Get_NextDay();
        EXPECT_EQ(next, c.next) << c.now.Ticks();
        EXPECT_EQ(next.TimeOfDay().Ticks(), 0);
    }
}

TEST_F(MissionTablesTest, GuideQuestChain)
{
    // The IDs jump from 2 to 101, so a chain that added one to the ID would fail. The second
    // purpose is written with a space, yet must read as Tutorial02.
    const std::string rows =
        R"({"ID":1,"Count":1,"RewardAmount":300,"Purpose":"Tutorial01","RewardType":"Diamond","Name":"출석 보상 받기","Info":"i"},)"
        R"({"ID":2,"Count":1,"RewardAmount":100,"Purpose":"Tutorial 02","RewardType":"Gold","Name":"닉네임","Info":""},)"
        R"({"ID":101,"Count":300,"RewardAmount":50,"Purpose":"MonsterKill","RewardType":"Diamond","Name":"","Info":""})";
    const Table_Quest& table = LoadTable<Table_Quest>(TableText("table_quest", rows), "Table_Quest");
    ASSERT_EQ(table.Get_QuestList().size(), 3u);
    const QuestTableData* first = table.Get_QuestData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, "출석 보상 받기");
    EXPECT_EQ(first->Info, "i");
    EXPECT_EQ(first->Purpose, ePurpose::Tutorial01);
    EXPECT_EQ(table.Get_QuestData(2)->Purpose, ePurpose::Tutorial02);
    EXPECT_EQ(table.Get_QuestData(101)->Count, 300);

    // The account walks the chain in table order and ends it with -1.
    SC_Common common;
    common.QuestID = 1;
    common.QuestCount = 1;
    std::vector<int> chain;
    // Three steps from quest 1 give 2, then 101, then -1 after the last row. The progress count of
    // 1 set above must be back at 0 afterwards, or it would count towards the next quest.
    for (int i = 0; i < 3; ++i) {
        common.Set_NextQuestID();
        chain.push_back(common.QuestID);
    }
    EXPECT_EQ(chain, (std::vector<int>{2, 101, -1}));
    EXPECT_EQ(common.QuestCount, 0);
    EXPECT_EQ(table.Get_QuestData(-1), nullptr);
    EXPECT_EQ(table.Get_NextQuestID(-1), std::nullopt) << "an id without a row has no next quest";
    // An ID that has no row leaves the account where it is, whereas the last row's ID ends the
    // chain with -1.
    common.QuestID = 55;
    common.Set_NextQuestID();
    EXPECT_EQ(common.QuestID, 55);
}

TEST_F(MissionTablesTest, GuideQuestsNeedVersionOne)
{
    // The version argument "2" is the reason for the refusal, since the row has the same form as
    // those accepted in GuideQuestChain. The table then stays empty and the look-up gives null.
    const Table_Quest& table = LoadTable<Table_Quest>(
        TableText("table_quest", R"({"ID":1,"Count":1,"RewardAmount":1,"Purpose":"Tutorial01","RewardType":"Diamond","Name":"","Info":""})",
                  "2"),
        "Table_Quest");
    EXPECT_TRUE(table.list_QuestData.empty());
    EXPECT_EQ(table.Get_QuestData(1), nullptr);
}

TEST_F(MissionTablesTest, GuideQuestsRefuseARewardThatCannotBeGranted)
{
    // Kinds 17 to 20 and those outside 1 to 67 would be announced and never paid.
    std::size_t refused = 0;
    // The log is not cleared between rounds, so the expected number of error lines grows with each
    // refused kind: 0 after Gold, 1 after Weapon and 2 after Resurrection.
    for (const char* kind : {"Gold", "Weapon", "Resurrection"}) {
        const Table_Quest& table = LoadTable<Table_Quest>(
            TableText("table_quest", std::string(R"({"ID":1,"Count":1,"RewardAmount":1,"Purpose":"Tutorial01","RewardType":")") +
                                         kind + R"(","Name":"","Info":""})"),
            "Table_Quest");
        const bool grantable = std::string(kind) == "Gold";
        refused += grantable ? 0 : 1;
        EXPECT_EQ(table.list_QuestData.size(), grantable ? 1u : 0u) << kind;
        ASSERT_EQ(errorLines().size(), refused) << kind;
        if (!grantable) {
            EXPECT_NE(errorLines().back().find("cannot be granted"), std::string::npos);
        }
    }
}

TEST_F(MissionTablesTest, AttendanceDaysInTableOrder)
{
    // Day 3 gives its Amount as quoted text, which must still read as the number 1, and the empty
    // ID of day 1 is kept as an empty string.
    const Table_Attendance& table = LoadTable<Table_Attendance>(
        TableText("table_attendance",
                  R"({"Day":1,"ID":"","Goods":"Diamond","Amount":100},)"
                  R"({"Day":2,"ID":"Avelyn","Goods":"Hero","Amount":1},)"
                  R"({"Day":3,"ID":"LSword_Katana","Goods":"Weapon","Amount":"1"})",
                  "7"),  // no version check
        "Table_Attendance");
    const std::vector<AttendanceData>& days = table.Get_AttendanceDatas();
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[1].Goods, eItem::Hero);
    EXPECT_EQ(days[1].ID, "Avelyn");
    EXPECT_EQ(days[2].Goods, eItem::Weapon);
    EXPECT_EQ(days[2].Amount, 1u);
    EXPECT_EQ(days[0].Day, 1);
    EXPECT_EQ(days[0].ID, "");
}

}  // namespace
