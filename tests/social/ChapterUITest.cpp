// The chapter window: card states, rewards per repeat, one claim per (repeat, chapter, block), the
// stage popup and the jump to a stage. Driven by tapping widgets by path.

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/Table_Chapter.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/input/InputSystem.h"
#include "social/ChapterUI.h"

namespace {

using screentest::ScreenTest;

/// A driver that records the map moves.
class RecordingDriver : public MainToIngameCombatBase {
public:
    std::vector<int> maps;
    int rejoins = 0;
    void Go_Map(int iMap) override { maps.push_back(iMap); }
    void ResetJoinHeroes() override { ++rejoins; }
};

class ChapterUITest : public ScreenTest {
protected:
    ChapterUITest()
    {
        LogInAndDownload();
        driver = &world().createObject("Driver").addComponent<RecordingDriver>();
    }
    /// Places the furthest point reached and where the party plays.
    void Reach(int repeat, int chapter, int stage)
    {
        Common().MaxRepeat = repeat;
        Common().MaxChapter = chapter;
        Common().MaxStage = stage;
        Common().Repeat = repeat;
        Common().Chapter = chapter;
        Common().Stage = stage;
    }
    ChapterUI& Open()
    {
        ChapterUI::Open();
        Settle(2);
        return *ChapterUI::Instance();
    }
    ChapterUICard& Card(int row) { return *ChapterUI::Instance()->list_ChapterUICard[static_cast<std::size_t>(row)].get(); }
    /// The card of (chapter, block end).
    int RowOf(int chapter, int stageMax)
    {
        const auto& rows = Table_Chapter::Instance()->list_ChapterTableData;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].Chapter == chapter && rows[i].StageMax == stageMax) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << chapter << "/" << stageMax;
        return 0;
    }
    void BackKey()
    {
        world().system<engine::InputSystem>().injectBackKeyPress();
        stepFrames(1);
    }
    std::string CardPath(int row) { return "ChapterUI/Cards/Grid/Card_" + std::to_string(row); }

    RecordingDriver* driver = nullptr;
};

TEST_F(ChapterUITest, CardStatesFollowTheFurthestPointReached)
{
    Reach(2, 3, 7);
    Open();
    struct Case {
        int repeatButton;
        int chapter;
        int stageMax;
        bool completed;
        bool unlocked;
    };
    const Case cases[] = {
        {1, 5, 15, true, true},    // R < MR: everything
        {2, 2, 15, true, true},    // R = MR, MC > C
        {2, 3, 5, true, true},     // MC = C, MS > E
        {2, 3, 10, false, true},   // MS > E - 5: the block being played
        {2, 3, 15, false, false},  // the next block stays locked
        {2, 4, 5, false, false},   // MC < C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.repeatButton) + " " + std::to_string(c.chapter) + "/" + std::to_string(c.stageMax));
        Tap("ChapterUI/Repeats/Grid/Repeat_" + std::to_string(c.repeatButton));
        const ChapterUICard& card = Card(RowOf(c.chapter, c.stageMax));
        EXPECT_EQ(card.GetUI, c.completed);
        EXPECT_EQ(card.ActiveUI, c.unlocked);
        EXPECT_EQ(card.go_Get->activeSelf(), c.completed);
        EXPECT_EQ(card.go_lock->activeSelf(), !c.unlocked);
        EXPECT_EQ(card.sprite_bg->spriteName(), c.unlocked ? "Expedition_TimeAttack_Frame01" : "Expedition_TimeAttack_Frame01_Off");
    }
    // A repeat beyond the furthest is locked: its button does nothing.
    ChapterBtnCard* third = ChapterUI::Instance()->list_ChapterBtnCard[2].get();
    EXPECT_TRUE(third->go_lock->activeSelf());
    third->OnClick_This();
    EXPECT_EQ(ChapterUI::SelectButton()->Repeat, 2);
    // The last block of a chapter becomes claimable once the next chapter is reached.
    EXPECT_EQ(Card(RowOf(2, 15)).label_stage->text(), "스테이지 11 ~ 15");
    EXPECT_EQ(Card(RowOf(2, 15)).label_name->text(), "혼탁한 사막 3");
    EXPECT_EQ(Card(RowOf(3, 10)).go_Play->activeSelf(), true);
}

TEST_F(ChapterUITest, EachRepeatPaysItsOwnRewardOnceAlsoAfterReopening)
{
    Reach(20, 5, 15);
    Open();
    const ChapterTableData& row = Table_Chapter::Instance()->list_ChapterTableData[0];
    struct Case {
        int repeat;
        eItem type;
        int amount;
    };
    const Case cases[] = {{1, row.RewardType1, row.RewardAmount1}, {2, row.RewardType2, row.RewardAmount2},
                          {3, row.RewardType3, row.RewardAmount3}, {4, row.RewardType4, row.RewardAmount4},
                          {20, row.RewardType4, row.RewardAmount4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        Tap("ChapterUI/Repeats/Grid/Repeat_" + std::to_string(c.repeat));
        const double before = Common().Money_Gem;
        const int tickets = Common().list_Drawlots[2].DrawlotsTicket;
        Tap(CardPath(0) + "/Button_Get");
        if (c.type == eItem::Diamond) {
            EXPECT_DOUBLE_EQ(Common().Money_Gem, before + c.amount);
        } else {
            EXPECT_EQ(Common().list_Drawlots[2].DrawlotsTicket, tickets + c.amount);  // HeroTicket
        }
        EXPECT_FALSE(Account().CanGetChapterReward(c.repeat, row.Chapter, row.StageMax));
        EXPECT_TRUE(Card(0).go_rewardcheck->activeSelf());
        EXPECT_FALSE(Card(0).go_Get->activeSelf());
    }
    EXPECT_EQ(std::count(hud->quests.begin(), hud->quests.end(), "Tutorial31 1"), 5);

    // Closing sends the claims; reopening keeps every claimed block claimed.
    Tap("ChapterUI/Button_Close");
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());
    Open();
    Tap("ChapterUI/Repeats/Grid/Repeat_4");
    const double gems = Common().Money_Gem;
    EXPECT_FALSE(ui.canTap(CardPath(0) + "/Button_Get"));
    Card(0).OnClick_Reward();
    EXPECT_DOUBLE_EQ(Common().Money_Gem, gems);
    Settle(20);
    // The claims reached the back-end's document.
    const nlohmann::ordered_json stored = StoredDocument();
    EXPECT_EQ(stored["ChapterRewardInfo"].size(), 5u);
}

TEST_F(ChapterUITest, TheStagePopupOffersUpToTheFurthestStageAndTheBackKeyClosesItFirst)
{
    Reach(2, 3, 7);
    Open();
    Tap("ChapterUI/Repeats/Grid/Repeat_2");
    Tap(CardPath(RowOf(3, 10)) + "/Button_Stage");
    ChapterUI& window = *ChapterUI::Instance();
    EXPECT_TRUE(window.go_StageSelectPopup->activeSelf());
    EXPECT_EQ(window.label_ChapterName->text(), "고대 도시 2");
    EXPECT_EQ(window.MaxStage, 7);  // R = MR and C = MC: the furthest stage
    EXPECT_EQ(window.labels_stage[0]->text(), "6");
    EXPECT_EQ(window.sprites_stage[1]->spriteName(), "ch_hero_button02_on");
    EXPECT_EQ(window.sprites_stage[2]->spriteName(), "ch_hero_button02_off");
    Tap("ChapterUI/StageSelectPopup/3");  // stage 8: above the furthest, nothing
    EXPECT_TRUE(window.go_StageSelectPopup->activeSelf());

    BackKey();
    EXPECT_FALSE(window.go_StageSelectPopup->activeSelf());
    EXPECT_TRUE(window.gameObject().activeSelf());
    BackKey();
    EXPECT_FALSE(window.gameObject().activeSelf());

    // In a lower repeat every block offers all fifteen stages.
    Open();
    Tap("ChapterUI/Repeats/Grid/Repeat_1");
    Tap(CardPath(RowOf(3, 10)) + "/Button_Stage");
    EXPECT_EQ(window.MaxStage, 15);
}

TEST_F(ChapterUITest, TheSameChapterRestartsOnItsMapAnotherLoadsItsMap)
{
    Reach(2, 3, 7);
    MonsterInfo& waves = world().createObject("MonsterInfo").addComponent<MonsterInfo>();
    Open();
    Tap("ChapterUI/Repeats/Grid/Repeat_1");
    ServerSaveBase::Clear_ServerSave();
    Tap(CardPath(RowOf(3, 10)) + "/Button_Stage");
    Tap("ChapterUI/StageSelectPopup/4");  // stage 9 of chapter 3, repeat 1
    EXPECT_EQ(Common().Repeat, 1);
    EXPECT_EQ(Common().Stage, 9);
    EXPECT_EQ(Common().Chapter, 3);
    EXPECT_TRUE(driver->maps.empty());  // the loaded map restarts at the stage's first wave
    EXPECT_EQ(waves.m_iNextStage, 8);
    EXPECT_EQ(waves.m_iCurrentWave, 24);
    // The jump marked Common, which the closing window sent: the back-end holds the new place.
    Settle(20);
    const nlohmann::ordered_json stored = StoredDocument();
    EXPECT_EQ(stored["Common"]["Stage"], 9);
    EXPECT_EQ(stored["Common"]["Repeat"], 1);
    EXPECT_EQ(driver->rejoins, 1);
    EXPECT_FALSE(ChapterUI::Instance()->gameObject().activeSelf());

    Open();
    Tap(CardPath(RowOf(5, 5)) + "/Button_Stage");
    Tap("ChapterUI/StageSelectPopup/2");
    EXPECT_EQ(Common().Chapter, 5);
    EXPECT_EQ(Common().Stage, 2);
    EXPECT_EQ(driver->maps, std::vector<int>{5});
}

TEST_F(ChapterUITest, OpeningSendsWhatWasMarkedBeforeAndTheGuideQuestMayRefuse)
{
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    Open();
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());
    Tap("ChapterUI/Button_Close");

    for (const int purpose : {15, 30, 44}) {  // the quest table has no row of purpose 14
        SetGuideQuestPurpose(purpose);
        ChapterUI::Open();
        EXPECT_FALSE(ChapterUI::Instance()->gameObject().activeSelf()) << purpose;
        EXPECT_EQ(Toast(), ChapterUI::GuideQuestToast);
    }
    SetGuideQuestPurpose(45);
    ChapterUI::Open();
    EXPECT_TRUE(ChapterUI::Instance()->gameObject().activeSelf());
}

}  // namespace
