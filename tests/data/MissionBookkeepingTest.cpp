// Counting toward daily missions and achievements, the mission badge, and the claim checks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "account/SC_Mission.h"
#include "account/ServerSaveBase.h"
#include "data/Table_Achievement.h"
#include "data/Table_DailyMission.h"
#include "data/VoUtil_Data.h"
#include "engine/core/SceneObject.h"
#include "framework/InGameUIMgrBase.h"

namespace {

using datatest::TableText;

// Builds one table row as JSON. `purpose` goes in unescaped, so it must hold no quotes or
// backslashes. Daily rows leave `step` at 0; achievement rows number their steps from 1.
std::string Row(int id, const std::string& purpose, int count, int step = 0)
{
    return R"({"ID":)" + std::to_string(id) + R"(,"Purpose":")" + purpose + R"(","Count":)" + std::to_string(count) +
           R"(,"RewardType":"Diamond","RewardAmount":10,"Step":)" + std::to_string(step) + "}";
}

// Sets up both tables, matching account records with zero counts, and a HUD with hidden badges, so
// a lit badge in a test comes from that test's own counting.
class MissionBookkeepingTest : public datatest::DataTest {
protected:
    MissionBookkeepingTest()
    {
        LoadTable<Table_DailyMission>(
            TableText("table_dailymission", Row(11, "MonsterKill", 100) + "," + Row(12, "SummonWeapon", 10)),
            "Table_DailyMission");
        // The two MonsterKill rows form a ladder with running totals: step 2 needs 200 kills in
        // all, not 200 more after the first 50.
        LoadTable<Table_Achievement>(TableText("table_achievement", Row(1, "MonsterKill", 50, 1) + "," +
                                                                        Row(2, "MonsterKill", 200, 2) + "," +
                                                                        Row(3, "BossKill", 5, 1)),
                                     "Table_Achievement");
        missions_ = std::make_shared<SC_Mission>();
        // The account and the fixture share this object, so a test can change a record through
        // `missions_` and the counting code sees it at once.
        LiveAccount().Missions = missions_;
        // Daily records are tied to their rows by ID, achievement records by purpose. The tests
        // index these lists, so the order matters: 0 is MonsterKill, 1 is SummonWeapon or
        // BossKill.
        missions_->DailyMission = {Daily(11), Daily(12)};
        missions_->Achievement = {Achievement(ePurpose::MonsterKill), Achievement(ePurpose::BossKill)};

        hud_ = &PlaceHud();
    }

    static SC_DailyMission Daily(int id)
    {
        SC_DailyMission record;
        record.ID = id;
        return record;
    }

    static SC_Achievement Achievement(ePurpose purpose)
    {
        SC_Achievement record;
        record.Purpose = purpose;
        return record;
    }

    bool Badge() const { return hud_->gos_noti[0]->activeSelf(); }
    void HideBadge() { hud_->gos_noti[0]->setActive(false); }

    std::shared_ptr<SC_Mission> missions_;
    // Not owned: the world holds the HUD, and the pointer dangles once a test destroys that
    // object.
    InGameUIMgrBase* hud_ = nullptr;
};

TEST_F(MissionBookkeepingTest, DailyCountLightsTheBadgeAtTheTarget)
{
    VoUtil::Set_MyDailyMissionServerData(ePurpose::MonsterKill, 99);
    EXPECT_EQ(missions_->DailyMission[0].Count, 99);
    EXPECT_FALSE(Badge());
    EXPECT_FALSE(VoUtil::CanGetDailyMission());

    // Calls add to the stored count: 99 + 1 reaches the target of 100 exactly, which is enough.
    VoUtil::Set_MyDailyMissionServerData(ePurpose::MonsterKill, 1);
    EXPECT_TRUE(Badge());
    EXPECT_FALSE(hud_->gos_noti[2]->activeSelf()) << "only the mission badge";
    EXPECT_TRUE(VoUtil::CanGetDailyMission());

    // A ten-card draw jumps past the target at once.
    HideBadge();
    VoUtil::Set_MyDailyMissionServerData(ePurpose::SummonWeapon, 10);
    EXPECT_TRUE(Badge());
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty()) << "counting marks nothing";
}

TEST_F(MissionBookkeepingTest, TakenDailyRewardCountsWithoutTheBadge)
{
    // A claimed record still counts, 500 against a target of 100, but is no longer claimable. The
    // SummonWeapon record stays at 0 of 10, so nothing else can make the claim check true.
    missions_->DailyMission[0].GetReward = true;
    VoUtil::Set_MyDailyMissionServerData(ePurpose::MonsterKill, 500);
    EXPECT_EQ(missions_->DailyMission[0].Count, 500);
    EXPECT_FALSE(Badge());
    EXPECT_FALSE(VoUtil::CanGetDailyMission());
}

TEST_F(MissionBookkeepingTest, PurposesWithoutRowOrRecordChangeNothing)
{
    VoUtil::Set_MyDailyMissionServerData(ePurpose::ShowAD, 5);  // no daily row
    // Drops the record with ID 12 while its table row stays, so the lookup finds a target but
    // nowhere to count.
    missions_->DailyMission.pop_back();
    VoUtil::Set_MyDailyMissionServerData(ePurpose::SummonWeapon, 50);  // row, but no record
    VoUtil::Set_MyAchievementServerData(ePurpose::PvP, 5);             // no record
    EXPECT_EQ(VoUtil::Get_MyAchievemnetCount(ePurpose::PvP), 0.0);
    EXPECT_FALSE(Badge());
    EXPECT_EQ(missions_->DailyMission[0].Count, 0);

    // With the whole section gone, counting and the claim check must return quietly instead of
    // reading through a null pointer.
    LiveAccount().Missions.reset();
    VoUtil::Set_MyDailyMissionServerData(ePurpose::MonsterKill, 500);
    VoUtil::Set_MyAchievementServerData(ePurpose::MonsterKill, 500);
    EXPECT_FALSE(VoUtil::CanGetAchievement());
    EXPECT_FALSE(Badge());
}

TEST_F(MissionBookkeepingTest, AchievementLadder)
{
    // A reference into the vector: adding or removing achievements while it is in use could leave
    // it dangling.
    SC_Achievement& kills = missions_->Achievement[0];
    VoUtil::Set_MyAchievementServerData(ePurpose::MonsterKill, 49);
    EXPECT_FALSE(Badge());
    EXPECT_FALSE(VoUtil::CanGetAchievement());
    VoUtil::Set_MyAchievementServerData(ePurpose::MonsterKill, 1);
    EXPECT_TRUE(Badge());
    EXPECT_TRUE(VoUtil::CanGetAchievement());
    EXPECT_EQ(VoUtil::Get_MyAchievemnetCount(ePurpose::MonsterKill), 50.0);

    // Step 1 claimed: the next target is step 2's running total.
    HideBadge();
    // Step holds the last claimed step, so the target moves to 200 and the 50 kills so far no
    // longer suffice. The next calls bring the count to 150, still short, then to 210.
    kills.Step = 1;
    EXPECT_FALSE(VoUtil::CanGetAchievement());
    VoUtil::Set_MyAchievementServerData(ePurpose::MonsterKill, 100);
    EXPECT_FALSE(Badge());
    VoUtil::Set_MyAchievementServerData(ePurpose::MonsterKill, 60);
    EXPECT_TRUE(Badge());
    EXPECT_TRUE(VoUtil::CanGetAchievement());

    // Every step claimed: the count goes on, the badge stays off.
    HideBadge();
    // No row exists beyond step 2, so there is no target left. The count still grows, 210 + 1000 =
    // 1210.
    kills.Step = 2;
    VoUtil::Set_MyAchievementServerData(ePurpose::MonsterKill, 1000);
    EXPECT_EQ(kills.Count, 1210);
    EXPECT_FALSE(Badge());
    EXPECT_FALSE(VoUtil::CanGetAchievement());

    // Another purpose still claimable is found further down the list.
    missions_->Achievement[1].Count = 5;
    // BossKill stands at 5 of 5 with no step claimed. The check must go on past the finished
    // MonsterKill ladder to reach it.
    EXPECT_TRUE(VoUtil::CanGetAchievement());
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());
}

TEST_F(MissionBookkeepingTest, CountingOutsideTheInGameSceneOnlyCounts)
{
    // From here on `hud_` points to a destroyed object, so this test must not call Badge() or
    // HideBadge(). Both counts below reach their targets, the case in which a badge would
    // otherwise be lit.
    world().destroyImmediate(hud_->gameObject());
    VoUtil::Set_MyDailyMissionServerData(ePurpose::MonsterKill, 100);
    VoUtil::Set_MyAchievementServerData(ePurpose::BossKill, 5);
    EXPECT_EQ(missions_->DailyMission[0].Count, 100);
    EXPECT_EQ(missions_->Achievement[1].Count, 5);
    EXPECT_TRUE(VoUtil::CanGetDailyMission());
}

TEST_F(MissionBookkeepingTest, NextDay)
{
    // ServerTime() returns a reference, so the test sets the clock by assignment. The result is
    // the coming midnight, with the time of day dropped down to the 250 milliseconds.
    ServerInfo::ServerTime() = engine::DateTime(2024, 3, 9, 23, 59, 59, 250);
    EXPECT_EQ(VoUtil::Get_NextDay(), engine::DateTime(2024, 3, 10));
    // Exactly at midnight the answer is the following day, not the present moment, so a wait until
    // then is a full 24 hours and not zero.
    ServerInfo::ServerTime() = engine::DateTime(2024, 3, 10);
    EXPECT_EQ(VoUtil::Get_NextDay(), engine::DateTime(2024, 3, 11));
}

}  // namespace
