// The Common section's own operations.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AccountTestSupport.h"
#include "account/LocalBackup.h"
#include "data/Table_Quest.h"
#include "data/Table_UserLevel.h"
#include "framework/VoUtil.h"

namespace {

using accounttest::AccountTest;

// Runs the Common operations against a recorded back-end and counting hooks, so a test can see
// three effects apart: statistics posted, HUD or shop calls made, and sections marked for saving.
class CommonTest : public AccountTest {
protected:
    // The backend member is already in place when this body runs, since members are built first.
    CommonTest()
    {
        CountHooks();
    }

    /// The statistics posted so far.
    std::vector<std::pair<std::string, int>> Posts()
    {
        // Statistics leave on the worker thread; without the wait a post just made could be missed
        // and a count come out too low.
        backend.client().waitForTransport();
        std::vector<std::pair<std::string, int>> posts;
        for (const auto& body : backend.transport().Bodies("/Client/UpdateStatistic")) {
            posts.emplace_back(body["StatisticName"].get<std::string>(), body["Value"].get<int>());
        }
        return posts;
    }

    /// Progress (Repeat, Chapter, Stage) and maxima (MaxRepeat, MaxChapter, MaxStage).
    void SetProgress(std::vector<int> current, std::vector<int> maxima)
    {
        // Written straight into the fields, past the setters, so preparing a case neither clamps
        // nor posts nor calls a hook. Both vectors need three values, in the order repeat, map,
        // stage.
        Common().Repeat = current[0];
        Common().Chapter = current[1];
        Common().Stage = current[2];
        Common().MaxRepeat = maxima[0];
        Common().MaxChapter = maxima[1];
        Common().MaxStage = maxima[2];
    }
    std::vector<int> Maxima() { return {Common().MaxRepeat, Common().MaxChapter, Common().MaxStage}; }

    // Destroyed before the base class and its world, which the destructor of RecordedBackend still
    // needs to unregister the client.
    accounttest::RecordedBackend backend{world()};
};

TEST_F(CommonTest, SettersClampAndRaiseTheMaximaOnlyAtTheFurthestPoint)
{
    enum class Setter { Stage, Chapter, Repeat };
    struct Case {
        const char* name;
        Setter setter;
        int value;
        std::vector<int> current;
        std::vector<int> maxima;
        int valueAfter;
        std::vector<int> maximaAfter;
    };
    // A maximum rises only when the levels above it are at their own maxima, and it sets the
    // levels below back to 1. From {2, 3, 15}, chapter 4 gives {2, 4, 1}; on repeat 1 of 2 the
    // same call changes only the current chapter. Values are first clamped to stage 1 to 15,
    // chapter 1 to 5 and repeat 1 to 20, so stage 16 at a maximum of 15 counts as 15 and raises
    // nothing.
    const Case cases[] = {
        {"stage beyond the furthest", Setter::Stage, 8, {2, 3, 7}, {2, 3, 7}, 8, {2, 3, 8}},
        {"stage reached before", Setter::Stage, 8, {2, 3, 8}, {2, 3, 8}, 8, {2, 3, 8}},
        {"stage on an earlier repeat", Setter::Stage, 15, {1, 3, 7}, {2, 3, 7}, 15, {2, 3, 7}},
        {"stage on an earlier map", Setter::Stage, 15, {2, 2, 7}, {2, 3, 7}, 15, {2, 3, 7}},
        {"stage clamped high", Setter::Stage, 16, {1, 1, 1}, {1, 1, 15}, 15, {1, 1, 15}},
        {"stage clamped low", Setter::Stage, 0, {1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
        {"chapter beyond the furthest", Setter::Chapter, 4, {2, 3, 15}, {2, 3, 15}, 4, {2, 4, 1}},
        {"chapter on an earlier repeat", Setter::Chapter, 4, {1, 3, 15}, {2, 3, 15}, 4, {2, 3, 15}},
        {"chapter clamped", Setter::Chapter, 9, {1, 5, 1}, {1, 5, 3}, 5, {1, 5, 3}},
        {"repeat beyond the furthest", Setter::Repeat, 3, {2, 5, 15}, {2, 5, 15}, 3, {3, 1, 1}},
        {"repeat clamped", Setter::Repeat, 25, {20, 1, 1}, {20, 1, 1}, 20, {20, 1, 1}},
        {"repeat clamped low", Setter::Repeat, -3, {1, 1, 1}, {2, 1, 1}, 1, {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProgress(c.current, c.maxima);
        // Posts of earlier cases stay in the transport, so each case is measured from here.
        const std::size_t postsBefore = Posts().size();
        hookCalls.clear();
        int* field = nullptr;
        switch (c.setter) {
        case Setter::Stage:
            Common().Set_Stage(c.value);
            field = &Common().Stage;
            break;
        case Setter::Chapter:
            Common().Set_Chapter(c.value);
            field = &Common().Chapter;
            break;
        case Setter::Repeat:
            Common().Set_Repeat(c.value);
            field = &Common().Repeat;
            break;
        }
        EXPECT_EQ(*field, c.valueAfter);
        EXPECT_EQ(Maxima(), c.maximaAfter);
        const auto posts = Posts();
        // A raised maximum must bring exactly one post and one hook call. A setter that only moves
        // the current position must bring neither.
        if (c.maximaAfter != c.maxima) {
            ASSERT_EQ(posts.size(), postsBefore + 1);
            EXPECT_EQ(posts.back().first, "Best Stage");
            EXPECT_EQ(posts.back().second, Common().Get_StagePoint());
            EXPECT_EQ(hookCalls, std::vector<std::string>{"ShowFirstBossHunt"});
        } else {
            EXPECT_EQ(posts.size(), postsBefore);
            EXPECT_TRUE(hookCalls.empty());
        }
        // Holds for every case: these setters leave it to their caller to mark Common for saving.
        EXPECT_FALSE(ServerSaveBase::ExistSave());
    }
}

TEST_F(CommonTest, StagePointReadsAsRepeatMapAndStage)
{
    // The current position is 1, 1, 1, so the result can only come from the maxima: 20 x
    // 100,000,000 + 5 x 10,000 + 15. This is the highest point the limits allow, and it still fits
    // a signed 32-bit int.
    SetProgress({1, 1, 1}, {20, 5, 15});
    EXPECT_EQ(Common().Get_StagePoint(), 2'000'050'015);
    SetProgress({1, 1, 1}, {2, 3, 8});
    EXPECT_EQ(Common().Get_StagePoint(), 200'030'008);
}

TEST_F(CommonTest, DisplayNameJoinsProfileAndLevelWithTheWinSuffixOnRequest)
{
    LoadTable<Table_UserLevel>("Table_UserLevel",
                               R"({"version":1,"table_userlevel":[{"Level":1,"NeedExp":100},{"Level":2,"NeedExp":300}]})");
    Common().ProfileName = "Player1234";
    Common().ProfileFrameID = 1;
    Common().ProfileHeroID = 501;
    // 150 is past the 100 of level 1 but short of the 300 of level 2, which gives the final 2 in
    // the names below.
    Common().Exp = 150;
    EXPECT_EQ(Common().Get_Displayname(false), "Player1234|1|501|2");
    // Without a win the suffix stays away even when it is asked for.
    EXPECT_EQ(Common().Get_Displayname(true), "Player1234|1|501|2");
    Common().PvPWinCount = 3;
    EXPECT_EQ(Common().Get_Displayname(true), "Player1234(PvP 우승 3회)|1|501|2");
    EXPECT_EQ(Common().Get_Displayname(false), "Player1234|1|501|2");
}

TEST_F(CommonTest, NextQuestFollowsTableOrder)
{
    // The percent sign marks where the id goes; it occurs once in the row, so the single replace
    // below is enough.
    const std::string row = R"({"ID":%,"Count":1,"RewardAmount":1,"Purpose":"MonsterKill","RewardType":"Gold","Name":"","Info":""})";
    std::string rows;
    for (const char* id : {"1", "2", "101"}) {
        std::string r = row;
        r.replace(r.find('%'), 1, id);
        rows += (rows.empty() ? "" : ",") + r;
    }
    LoadTable<Table_Quest>("Table_Quest", R"({"version":1,"table_quest":[)" + rows + "]}");
    struct Case {
        int id;
        int next;
    };
    // The step from 2 to 101 shows that the next row counts and not the next number. The last
    // quest leads to -1, while an id absent from the table, 55 or -1, stays as it is.
    for (const Case c : {Case{1, 2}, Case{2, 101}, Case{101, -1}, Case{55, 55}, Case{-1, -1}}) {
        Common().QuestID = c.id;
        Common().QuestCount = 7;
        // Emptied for each case, so the mark checked below comes from this call. It is expected
        // even when the id does not change.
        ServerSaveBase::Clear_ServerSave();
        Common().Set_NextQuestID();
        EXPECT_EQ(Common().QuestID, c.next) << c.id;
        EXPECT_EQ(Common().QuestCount, 0);
        EXPECT_EQ(Pending(), std::vector<eServerSave>{eServerSave::a1_Common});
    }
}

TEST_F(CommonTest, ExperienceIsBackedUpAndUnmarked)
{
    Common().Exp = 25;
    Common().Add_Exp(50);
    EXPECT_EQ(Common().Exp, 75);
    EXPECT_EQ(LocalBackup::ReadDouble("Common_Exp"), 75);
    Common().Add_Exp(0.1);
    // An exact comparison: the backup has to keep enough digits to give back the very same double.
    EXPECT_EQ(LocalBackup::ReadDouble("Common_Exp"), 75.1);
    EXPECT_FALSE(ServerSaveBase::ExistSave());
}

TEST_F(CommonTest, DuelSeasonAndScoreMarkCommon)
{
    Common().Set_LastSeason(12);
    Common().Set_LastScore(1500);
    EXPECT_EQ(Common().LastPvPSeason, 12);
    EXPECT_EQ(Common().LastPvPScore, 1500);
    // Two setters but one entry, so marking a section that is already pending adds no second one.
    EXPECT_EQ(Pending(), std::vector<eServerSave>{eServerSave::a1_Common});
}

TEST_F(CommonTest, TicketAmountIsZeroForOtherKinds)
{
    Common().PVP_Ticket = 2;
    Common().PVP_BuyTicket = 3;
    // The sum of both counters, 2 + 3. Asking for the bought kind by itself gives 0 and not 3.
    EXPECT_EQ(Common().Get_TicketAmount(eItem::PvPTicket), 5);
    EXPECT_EQ(Common().Get_TicketAmount(eItem::PvPTicketBuy), 0);
    EXPECT_EQ(Common().Get_TicketAmount(eItem::Diamond), 0);
}

}  // namespace
