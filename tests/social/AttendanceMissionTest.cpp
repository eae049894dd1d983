// The attendance board and the missions window: one claim per server date (at once, or doubled
// through an advert), the day cards, daily missions and achievements with their buttons and order.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScreenTestSupport.h"
#include "account/DataCheckManager.h"
#include "account/SC_Achievement.h"
#include "account/SC_DailyMission.h"
#include "account/SC_Mission.h"
#include "data/Table_Achievement.h"
#include "data/Table_Attendance.h"
#include "data/Table_DailyMission.h"
#include "data/Table_Localization.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "social/AttendanceUI.h"
#include "social/MissionUI.h"

namespace {

using screentest::ScreenTest;

// Noon, so adding whole days changes the date and nothing else, and adding a few hours stays
// within the same date.
const engine::DateTime Today{2025, 3, 10, 12, 0, 0, 0};

// Sets up an account with day 1 due: the step is 1 and the last claim was yesterday. Adverts are
// held instead of played, so a test decides if and when one pays.
class AttendanceTest : public ScreenTest {
protected:
    AttendanceTest()
    {
        // Comes first, because the fields below belong to the downloaded account and the download
        // could replace values set before it.
        LogInAndDownload("install-secret-attendance-0001");
        ads = &world().createObject("Ads").addComponent<screentest::HeldAdverts>();
        ServerInfo::ServerTime() = Today;
        Common().AttendanceStep = 1;
        Common().AttendanceTime = Today.AddDays(-1);
    }
    // Days count from 1 and the table from 0, so Day(1) is entry 0. `day` must be at least 1: 0
    // would become a huge unsigned index.
    const AttendanceData& Day(int day) { return Table_Attendance::Instance()->list_AttendanceData[static_cast<std::size_t>(day - 1)]; }
    AttendanceUI& Open()
    {
        AttendanceUI* board = AttendanceUI::Instance();
        board->Set();
        return *board;
    }
    // Each entry of `shown` is the reward callback of a started advert. Calling it pays; clearing
    // the list stands for an advert that ended without reward.
    screentest::HeldAdverts* ads = nullptr;
};

TEST_F(AttendanceTest, OneClaimPerDatePayingTheNextDayOfTheSequence)
{
    // The balances below are read from Money_Gem, which is the right one only while day 1 gives
    // diamonds.
    ASSERT_EQ(Day(1).Goods, eItem::Diamond);
    const double gems = Common().Money_Gem;
    AttendanceUI& board = Open();
    EXPECT_EQ(board.sprites_btn[0]->spriteName(), "Attendance_Button");
    Tap("AttendanceUI/Button_OK");
    EXPECT_DOUBLE_EQ(Common().Money_Gem, gems + static_cast<double>(Day(1).Amount));
    EXPECT_EQ(Toast(), "다이아몬드 " + std::to_string(Day(1).Amount) + "개를 받았습니다.");
    // The step is the next day to claim, so paying day 1 moves it from 1 to 2.
    EXPECT_EQ(Common().AttendanceStep, 2);
    EXPECT_FALSE(board.gameObject().activeSelf());  // the board closes after paying

    // The same day: both buttons off, nothing paid, the quest still counts.
    Open();
    EXPECT_EQ(board.sprites_btn[0]->spriteName(), "Attendance_Button_Off");
    EXPECT_EQ(board.sprites_btn[1]->spriteName(), "Attendance_Button_Off");
    EXPECT_TRUE(board.list_card[0]->go_check->activeSelf());
    // Day 2 is already marked as the next one although it cannot be claimed until the date
    // changes.
    EXPECT_TRUE(board.list_card[1]->go_select->activeSelf());
    // Drops the quest of the paid claim, so the single entry expected below comes from these two
    // taps: OK reports it even when nothing is due, the advert button does not.
    hud->quests.clear();
    Tap("AttendanceUI/Button_OK");
    Tap("AttendanceUI/Button_AD");
    EXPECT_EQ(hud->quests, std::vector<std::string>{"Tutorial01 1"});
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_EQ(Common().AttendanceStep, 2);

    // The same day of the year a year later is another date; a week away pays only the next day.
    ServerInfo::ServerTime() = Today.AddDays(365);
    EXPECT_NE(ServerInfo::ServerTime().DayOfYear(), Today.DayOfYear() + 1);
    // Only asked, not claimed, so the step is still 2 when the clock goes back to a week after the
    // first claim.
    EXPECT_TRUE(board.CanGetReward());
    ServerInfo::ServerTime() = Today.AddDays(7);
    board.Set();
    Tap("AttendanceUI/Button_OK");
    // Six dates were missed, yet the step goes from 2 to 3: a gap neither skips days nor starts
    // the sequence again.
    EXPECT_EQ(Common().AttendanceStep, 3);
}

// The claim is made inside the reward callback, not on the tap. Until it runs, the step and the
// board stay as they are, so an advert that ends early can be started again.
TEST_F(AttendanceTest, TheAdvertPaysDoubleInItsRewardAndNoAdvertUsesNothing)
{
    AttendanceUI& board = Open();
    Tap("AttendanceUI/Button_AD");
    ASSERT_EQ(ads->shown.size(), 1u);
    EXPECT_EQ(Common().AttendanceStep, 1);  // the advert has not paid yet: the day is not used
    EXPECT_TRUE(board.gameObject().activeSelf());
    ads->shown.clear();  // the advert ended without reward: the day is still there
    EXPECT_TRUE(board.CanGetReward());

    const double gems = Common().Money_Gem;
    // Starting a second advert works because the first left the day unused.
    Tap("AttendanceUI/Button_AD");
    ASSERT_EQ(ads->shown.size(), 1u);
    // The callback stays in the list after it has run, which lets the test deliver the same reward
    // again further down.
    ads->shown[0]();
    EXPECT_EQ(Common().AttendanceStep, 2);
    EXPECT_DOUBLE_EQ(Common().Money_Gem, gems + 2.0 * static_cast<double>(Day(1).Amount));
    EXPECT_EQ(Toast(), "다이아몬드 " + std::to_string(2 * Day(1).Amount) + "개를 받았습니다.");
    EXPECT_FALSE(board.gameObject().activeSelf());
    ads->shown[0]();  // a reward delivered twice pays once
    EXPECT_EQ(Common().AttendanceStep, 2);
    EXPECT_DOUBLE_EQ(Common().Money_Gem, gems + 2.0 * static_cast<double>(Day(1).Amount));
}

TEST_F(AttendanceTest, PastTheLastDayEveryDayIsClaimedAndAmountsColourAtAThousand)
{
    const int days = static_cast<int>(Table_Attendance::Instance()->list_AttendanceData.size());
    // One past the last day. The last claim was yesterday, so the date alone would allow a claim;
    // it is the finished sequence that refuses it.
    Common().AttendanceStep = days + 1;
    AttendanceUI& board = Open();
    EXPECT_FALSE(board.CanGetReward());
    EXPECT_EQ(board.sprites_btn[0]->spriteName(), "Attendance_Button_Off");
    EXPECT_EQ(board.sprites_btn[1]->spriteName(), "Attendance_Button_Off");
    for (const auto& card : board.list_card) {
        EXPECT_TRUE(card->go_check->activeSelf());
    }
    Tap("AttendanceUI/Button_OK");
    // The step must not grow past this value, as there is no table row behind it to pay.
    EXPECT_EQ(Common().AttendanceStep, days + 1);

    // The limit is inclusive: 999 is white, 1000 is yellow. The card is drawn from rows made here,
    // so the result does not depend on the table's amounts.
    for (const auto& [amount, yellow] : {std::pair{999ull, false}, std::pair{1000ull, true}}) {
        AttendanceData row{eItem::Gold, "", 1, amount};
        board.list_card[0]->Set(row);
        EXPECT_EQ(board.list_card[0]->label_amount->color() == engine::Color::yellow(), yellow) << amount;
        EXPECT_EQ(board.list_card[0]->label_amount->color() == engine::Color::white(), !yellow) << amount;
    }
}

// The clock stands at noon and the daily reset three hours later, at 15:00, so the countdown has a
// known start.
class MissionTest : public ScreenTest {
protected:
    MissionTest()
    {
        LogInAndDownload("install-secret-missions-0001");
        ServerInfo::ServerTime() = Today;
        Common().DailyMissionResetTime = Today.AddHours(3);
    }
    SC_Mission& Missions() { return *Account().Missions; }
    // Goes through the static Open, which may refuse because of the guide quest. The window is
    // returned either way, so a caller that set an early purpose gets one that is not shown.
    MissionUI& Open()
    {
        MissionUI::Open();
        return *MissionUI::Instance();
    }
    /// The names of the shown rows in grid order.
    std::vector<std::string> RowOrder()
    {
        std::vector<std::string> names;
        for (engine::Transform* child : MissionUI::Instance()->m_Grid->GetChildList()) {
            names.push_back(child->gameObject().name());
        }
        return names;
    }
    // Finds the shown card for a mission id, or null if there is none. Hidden cards are passed
    // over, so a card out of use is not returned.
    MissionUICard* RowShowing(int id)
    {
        for (const auto& card : MissionUI::Instance()->list_MissionUICard) {
            if (card->gameObject().activeSelf() && card->m_MissionCommon != nullptr && card->m_MissionCommon->ID == id) {
                return card.get();
            }
        }
        return nullptr;
    }
};

TEST_F(MissionTest, ADailyClaimPaysOnceAndShowsCompleteUntilTheResetRebuildsTheTab)
{
    const MissionCommon& first = Table_DailyMission::Instance()->list_DailyMissionData[0];
    // Five over the target, to show that the bar stops at 1.0 instead of running past it.
    Missions().DailyMission[0].Count = first.Count + 5;
    Missions().DailyMission[1].Count = 1;
    MissionUI& window = Open();
    EXPECT_EQ(window.label_remnantTime->text(), "");  // filled each frame
    stepFrames(1);
    // The rest of the second is cut off, not rounded: a little under three hours reads 02:59:59.
    EXPECT_EQ(window.label_remnantTime->text(), "02:59:59");  // three hours less one frame
    std::vector<std::string> order = RowOrder();
    ASSERT_FALSE(order.empty());
    // A row's object name is its sort key: 0 can be claimed, 1 is in progress, 2 is finished.
    // Sorted names therefore put the claimable rows on top.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.front(), "0");

    MissionUICard* row = RowShowing(first.ID);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->pb_progress->value(), 1.0f);
    EXPECT_EQ(row->label_btn->text(), "받기");
    const double gems = Common().Money_Gem;
    row->OnClick_GetReward();
    // The second click finds the mission taken: one reward is paid and the quest is reported once.
    row->OnClick_GetReward();
    EXPECT_DOUBLE_EQ(Common().Money_Gem, gems + static_cast<double>(first.RewardAmount));
    EXPECT_EQ(row->label_btn->text(), Table_Localization::GetStringOrMissing("Complete"));
    EXPECT_TRUE(std::count(hud->quests.begin(), hud->quests.end(), "Tutorial19 1") == 1);
    EXPECT_NE(std::find(ServerSaveBase::list_serversave().begin(), ServerSaveBase::list_serversave().end(), eServerSave::a6_Mission),
              ServerSaveBase::list_serversave().end());
    // Below its target a row's button does nothing.
    MissionUICard* second = RowShowing(Table_DailyMission::Instance()->list_DailyMissionData[1].ID);
    second->OnClick_GetReward();
    EXPECT_EQ(second->label_btn->text(), Table_Localization::GetStringOrMissing("Proceed"));

    // The daily reset runs the refresh action: the open tab rebuilds with the rows untaken.
    for (SC_DailyMission& mission : Missions().DailyMission) {
        mission.Count = 0;
        mission.GetReward = false;
    }
    DataCheckManager* check = DataCheckManager::Instance();
    if (check == nullptr) {
        check = &world().createObject("DataCheck").addComponent<DataCheckManager>();
        // The tab is opened again once the manager exists, so that its refresh action is there to
        // run.
        window.OnClick_DailyMission();
    }
    check->Run_RefreshAction("DailyMission");
    EXPECT_EQ(RowShowing(first.ID)->label_btn->text(), Table_Localization::GetStringOrMissing("Proceed"));
    order = RowOrder();
    // With the counts at 0 and nothing taken, no row is claimable or finished, so each one is
    // named 1.
    EXPECT_TRUE(std::all_of(order.begin(), order.end(), [](const std::string& n) { return n == "1"; }));
}

// The achievement tab needs purpose 34; at 33 the tap gives a toast and the daily tab stays. Once
// open, one row climbs through the steps of its purpose in place, and each claim loads the next
// step.
TEST_F(MissionTest, AchievementsStepUpToTheirLastStepAndTheTabHasAGate)
{
    Open();
    SetGuideQuestPurpose(33);
    Tap("MissionUI/Button_Achievement");
    EXPECT_EQ(Toast(), MissionUI::AchievementToast);
    EXPECT_TRUE(MissionUI::Instance()->DailyMission);
    SetGuideQuestPurpose(34);
    const ePurpose purpose = Table_Achievement::Instance()->List_AchievementData[0].Purpose;
    // The number of table rows with this purpose, which is the number of claims the row can pay.
    const int steps = Table_Achievement::Instance()->Get_PurposeCount(purpose);
    SC_Achievement* record = nullptr;
    for (SC_Achievement& a : Missions().Achievement) {
        if (a.Purpose == purpose) {
            record = &a;
        }
    }
    ASSERT_NE(record, nullptr);
    // About a thousand million, so that the count holds back no step. Set before the tab opens, so
    // the rows are drawn with it.
    record->Count = 1 << 30;
    Tap("MissionUI/Button_Achievement");
    EXPECT_FALSE(MissionUI::Instance()->DailyMission);
    MissionUICard* row = nullptr;
    for (const auto& card : MissionUI::Instance()->list_MissionUICard) {
        // Compared by address: the row works on the account's own record, so its claims can be
        // read from `record` afterwards.
        if (card->gameObject().activeSelf() && card->m_SC_Achievement == record) {
            row = card.get();
        }
    }
    ASSERT_NE(row, nullptr);
    // Two clicks more than there are steps. They must do nothing, which the step and the quest
    // count below confirm.
    for (int i = 0; i < steps + 2; ++i) {
        row->OnClick_GetReward();
    }
    EXPECT_EQ(record->Step, steps);
    EXPECT_EQ(row->m_MissionCommon->Step, steps);  // the last row stays, finished
    EXPECT_EQ(row->gameObject().name(), "2");
    EXPECT_EQ(row->label_btn->text(), Table_Localization::GetStringOrMissing("Complete"));
    EXPECT_EQ(std::count(hud->quests.begin(), hud->quests.end(), "Tutorial20 1"), steps);
}

// The guide quest knows the window through MissionUIBase alone. Current has to be this window, and
// the calls made through the base must switch its real tabs.
TEST_F(MissionTest, TheGuideQuestShowsEachTabThroughTheWindowsBase)
{
    Open();
    ASSERT_EQ(MissionUIBase::Current(), MissionUI::Instance());
    SetGuideQuestPurpose(34);
    MissionUIBase::Current()->OnClick_Achievement();
    EXPECT_FALSE(MissionUI::Instance()->DailyMission);
    MissionUIBase::Current()->OnClick_DailyMission();
    EXPECT_TRUE(MissionUI::Instance()->DailyMission);
}

TEST_F(MissionTest, EveryRewardKindPaysAndARefusedGrantLeavesTheRowClaimable)
{
    // A fixture row of another kind: a gold reward.
    MissionCommon gold{Missions().DailyMission[0].ID, ePurpose::MonsterKill, 10, eItem::Gold, 777, -2};
    // Exactly the target of 10, which is enough to claim.
    Missions().DailyMission[0].Count = 10;
    Open();
    MissionUICard* row = RowShowing(gold.ID);
    ASSERT_NE(row, nullptr);
    // After Open, because opening fills the rows and would replace this one.
    row->Set(gold);
    const double before = Common().Money_Gold;
    row->OnClick_GetReward();
    EXPECT_DOUBLE_EQ(Common().Money_Gold, before + 777.0);
    EXPECT_TRUE(Missions().DailyMission[0].GetReward);

    // A kind the grant refuses (it needs an item id): nothing taken, still claimable.
    MissionCommon weapon{Missions().DailyMission[1].ID, ePurpose::MonsterKill, 1, eItem::Weapon, 1, -2};
    Missions().DailyMission[1].Count = 1;
    MissionUICard* other = RowShowing(weapon.ID);
    ASSERT_NE(other, nullptr);
    other->Set(weapon);
    other->OnClick_GetReward();
    // The mission is marked as taken only when the grant succeeds. Marking it first would lose the
    // reward here, as the button would then show it as complete.
    EXPECT_FALSE(Missions().DailyMission[1].GetReward);
    EXPECT_EQ(other->label_btn->text(), "받기");
}

// The window opens from purpose 33, and 32 is the last that is refused. That is one step before
// the achievement tab, which waits for 34, so at 33 the window has its daily tab only.
TEST_F(MissionTest, TheWindowIsRefusedWhileTheGuideQuestIsEarly)
{
    for (const int purpose : {15, 32}) {
        SetGuideQuestPurpose(purpose);
        MissionUI::Open();
        // A refused window still exists and is merely inactive, so the instance can be used here.
        EXPECT_FALSE(MissionUI::Instance()->gameObject().activeSelf()) << purpose;
        EXPECT_EQ(Toast(), MissionUI::GuideQuestToast);
    }
    SetGuideQuestPurpose(33);
    MissionUI::Open();
    EXPECT_TRUE(MissionUI::Instance()->gameObject().activeSelf());
}

}  // namespace
