// The hero page: gold level-up by tap and hold, its price and cap, the backups and pending sections,
// the roster's order, party joins and the skill list; all driven by tapping and holding its widgets.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "account/LocalBackup.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "engine/core/Preferences.h"
#include "growth/HeroCard.h"
#include "growth/HeroTranscend.h"
#include "growth/Menu_Hero.h"

namespace {

using growthtest::GrowthTest;

// Drives one hero page for each test and reads the results from three places: the account record
// through Pc, the widgets by their scene paths, and the records that driver and hud keep. A test
// loads the tables and the account first, changes the account if it needs to, and then calls Open,
// which fills path. Button, Sprite and Text build on that path, so they work after Open and not
// before.
class HeroPageTest : public GrowthTest {
protected:
    // Opens the page (as the in-game menu does) with the pending set emptied; the page stands in view.
    Menu_Hero& Open()
    {
        Menu_Hero& page = Page<Menu_Hero>(Menu_Hero::TemplatePath);
        // A frame must pass before the page is moved: its own start-up puts it two screen widths
        // to the left, and that would undo a position set earlier, leaving the buttons out of
        // reach of a tap.
        stepFrames();
        page.transform().setLocalPosition({});
        // Emptied just before Set, so that marks left by the set-up cannot reach the tests that
        // compare the whole pending list.
        ServerSaveBase::Clear_ServerSave();
        page.Set();
        stepFrames();
        path = PathOf(page.gameObject());
        return page;
    }
    // Hero ids start at 1 and the list at 0, so Pc(5) is element 4, and an id of 0 would wrap to a
    // huge index. The result is a reference into the account, so tests also write through it; a
    // page already open shows such a change after Set_UI.
    SC_PC& Pc(int id) { return (*ServerInfo::Instance()->m_UserInfo->PC)[static_cast<std::size_t>(id - 1)]; }
    std::string Button() { return path + "/Button_LevelUp"; }
    std::string Sprite(const std::string& child)
    {
        // The child must exist and carry a Sprite: find gives null for an unknown path, and the
        // result is used unchecked. The same holds for Text with a Label.
        return world().find(path + "/" + child)->getComponent<engine::ui::Sprite>()->spriteName();
    }
    std::string Text(const std::string& child)
    {
        return world().find(path + "/" + child)->getComponent<engine::ui::Label>()->text();
    }
    // Calls the card's handler directly, without a tap, so a card scrolled out of view can be
    // chosen as well.
    void Select(Menu_Hero& page, int id) { page.dic_HeroCard[id]->OnClick_Card(); }

    std::string path;
};

TEST_F(HeroPageTest, ATapLevelsOnceAndAHoldRepeatsFromFourTenthsOfASecond)
{
    LoadGrowthTables();
    struct Case {
        double seconds;
        int levels;
    };
    // The press gives one level at once and the repeats begin at 0.4 s. A hold of 0.45 s therefore
    // has room for one repeat, and 0.95 s for six, at 0.4, 0.5 and so on up to 0.9, which makes
    // seven levels.
    const Case cases[] = {{0.0, 1}, {0.45, 2}, {0.95, 7}};
    for (const Case& c : cases) {
        // The account is made anew for each case, so each one starts at level 1 with 1000 gold.
        GrowthAccount(1000.0);
        Open();
        if (c.seconds == 0.0) {
            ASSERT_TRUE(ui.tap(Button()));
        } else {
            ASSERT_TRUE(ui.hold(Button(), c.seconds));
        }
        stepFrames(30);  // released: nothing more
        EXPECT_EQ(Pc(1).Level, 1 + c.levels) << c.seconds;
        // Each repeat pays the price again: seven levels at 10 leave 930.
        EXPECT_DOUBLE_EQ(ServerInfo::Instance()->m_UserInfo->Common->Money_Gold, 1000.0 - 10.0 * c.levels) << c.seconds;
    }
}

TEST_F(HeroPageTest, AHoldStandsStillAtTimeScaleZero)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    Open();
    setTimeScale(0.0f);
    // In normal time 0.95 s already gives seven levels. With the time scale at zero the wait of
    // 0.4 s never ends, so no repeat comes however long the button is held.
    ASSERT_TRUE(ui.hold(Button(), 1.0));
    EXPECT_EQ(Pc(1).Level, 2);  // the press alone
}

TEST_F(HeroPageTest, AStepMarksCommonTheHeroAndTheMissionsAndWritesTheBareLevelBackup)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    Menu_Hero& page = Open();
    Select(page, 5);
    ASSERT_TRUE(ui.tap(Button()));

    EXPECT_EQ(Pc(5).Level, 2);
    // Gold is kept in Common, the level in the hero's record, and the quest counts go with the
    // missions, hence three marks. The whole list is compared, so an extra mark or another order
    // fails too.
    EXPECT_EQ(ServerSaveBase::list_serversave(), (std::vector<eServerSave>{eServerSave::a1_Common, eServerSave::a2_PC, eServerSave::a6_Mission}));
    // The key contains the hero's id and the value is the new level as plain digits: hero 5 going
    // from level 1 to 2 leaves 2 under PC_5_Level.
    EXPECT_EQ(LocalBackup::Read("PC_5_Level"), "2");
    EXPECT_EQ(hud->QuestCount(ePurpose::Tutorial04), 1);
    EXPECT_EQ(hud->QuestCount(ePurpose::UpgradeHero), 1);
    EXPECT_EQ(Text("Label_Gold"), "990");
}

TEST_F(HeroPageTest, GoldForExactlyTwoLevelsGivesTwoAndTurnsTheButtonOff)
{
    LoadGrowthTables();
    GrowthAccount(20.0);  // the last unit is never spent: the second level leaves 1 gold
    Open();
    ASSERT_EQ(Sprite("Button_LevelUp"), "ch_hero_button02_on");
    // The hold is long enough for more than two levels, so gold is what ends it: 20 pays for the
    // first, the 10 left still covers the second, and the 1 gold that remains cannot pay for a
    // third.
    ASSERT_TRUE(ui.hold(Button(), 1.5));

    EXPECT_EQ(Pc(1).Level, 3);
    EXPECT_EQ(Sprite("Button_LevelUp"), "ch_hero_button02_off");
    // The tap still lands on a button drawn as off. The sprite stops nothing by itself, so the
    // handler has to refuse.
    ASSERT_TRUE(ui.tap(Button()));
    EXPECT_EQ(Pc(1).Level, 3);
}

TEST_F(HeroPageTest, TheCostIsTheTableCostLessTheRelicPercent)
{
    LoadGrowthTables(20, 10.0, "", combattest::RelicRow("Relic_HeroLevelUpGold", 20.0f));
    GrowthAccount(1000.0);
    Menu_Hero& page = Open();
    EXPECT_EQ(Text("Button_LevelUp/Label_LvUpCost"), "10");  // no relic owned yet

    SC_Relic relic;
    relic.Level = 1;
    ServerInfo::Instance()->m_UserInfo->Relics->TryAdd("Relic_HeroLevelUpGold", relic);
    // The relic went straight into the account, so the page has to work out its price again: 10
    // less 20 percent is 8. The number in fCost and the label's text are checked separately.
    page.Set_UI();
    EXPECT_DOUBLE_EQ(page.fCost, 8.0);
    EXPECT_EQ(Text("Button_LevelUp/Label_LvUpCost"), "8");
}

TEST_F(HeroPageTest, TheLevellingTablesLastRowIsTheCap)
{
    // Three rows price three steps, so level 4 has no price and is the end. With 1000 gold and a
    // full second of holding, neither money nor time can be what stops the levelling.
    LoadGrowthTables(3);
    GrowthAccount(1000.0);
    Open();
    ASSERT_TRUE(ui.hold(Button(), 1.0));

    EXPECT_EQ(Pc(1).Level, 4);  // rows price levels 1, 2 and 3
    EXPECT_EQ(Text("Button_LevelUp/Label_LvUpCost"), "MAX");
    EXPECT_EQ(Sprite("Button_LevelUp"), "ch_hero_button02_off");
    ASSERT_TRUE(ui.tap(Button()));
    EXPECT_EQ(Pc(1).Level, 4);
    // Three levels at 10 each: the repeats past the cap and the extra tap have taken nothing.
    EXPECT_DOUBLE_EQ(ServerInfo::Instance()->m_UserInfo->Common->Money_Gold, 970.0);
}

TEST_F(HeroPageTest, AHeroNotOwnedCannotLevel)
{
    LoadGrowthTables();
    // The list names the heroes the account does not own. Gold is plentiful, so the missing
    // ownership is what turns the button off and makes the tap do nothing.
    GrowthAccount(1000.0, {2});
    Menu_Hero& page = Open();
    Select(page, 2);
    EXPECT_EQ(Sprite("Button_LevelUp"), "ch_hero_button02_off");
    ASSERT_TRUE(ui.tap(Button()));
    EXPECT_EQ(Pc(2).Level, 1);
}

TEST_F(HeroPageTest, TheRosterSortsMainPartyOwnedThenClassTranscendenceAndLevel)
{
    LoadGrowthTables();
    GrowthAccount(1000.0, {2, 4});
    Pc(3).Equip = true;
    // Level 3 does not decide hero 5's place here: being owned already puts it ahead of 4 and 2.
    Pc(5).Level = 3;
    Menu_Hero& page = Open();

    std::vector<int> order;
    // The order is read from the grid's children, which is what the player sees, and not from
    // dic_HeroCard, which is keyed by hero id.
    for (engine::Transform* card : page.Grid_HeroList->GetChildList()) {
        order.push_back(card->gameObject().getComponent<HeroCard>()->pd->Player);
    }
    // 1 main; 3 in the party; 5 owned; then the others by class: 4 (class 4) before 2 (class 3).
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 4, 2}));
    // Pins the exact name of the main hero's card object, so a change in how these names are built
    // fails here.
    EXPECT_EQ(page.dic_HeroCard[1]->gameObject().name(), "-112101");
}

TEST_F(HeroPageTest, TheFirstOpeningSelectsTheMainHeroAndShowsItsModelOnTheUiLayer)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    Menu_Hero& page = Open();
    // The selection is read through a static member of HeroCard, so it belongs to no single card.
    EXPECT_EQ(HeroCard::Select_PC(), 1);
    EXPECT_TRUE(driver->m_NotNav);
    struct Case {
        int id;
        bool shown;
    };
    Select(page, 3);
    // Hero 1 was chosen by the opening and hero 3 by the click. Choosing another hero hides the
    // earlier model but keeps it, so both must exist and just the second be active.
    for (const Case& c : {Case{1, false}, Case{3, true}}) {
        const HeroCard& card = *page.dic_HeroCard[c.id];
        ASSERT_TRUE(card.model) << c.id;
        EXPECT_EQ(card.model->activeSelf(), c.shown) << c.id;
        EXPECT_EQ(card.model->layer(), 5) << c.id;
        // The layer is set object by object, so the child is checked too; changing the root alone
        // would leave the body on its old layer.
        EXPECT_EQ(card.model->findChild("Body")->layer(), 5) << c.id;
        EXPECT_EQ(card.model->transform().localPosition(), engine::Vector3(0.0f, -300.0f, 0.0f)) << c.id;
        EXPECT_EQ(card.model->transform().localScale(), engine::Vector3(300.0f, 300.0f, 300.0f)) << c.id;
        // The chosen card's background shrinks to 0.9. Card 1 was chosen before, so its 1.0 also
        // shows that the shrink is undone.
        EXPECT_FLOAT_EQ(card.sprite_bg->transform().localScale().x, c.shown ? 0.9f : 1.0f) << c.id;
    }
    EXPECT_EQ(Text("Label_Name"), "Name3");
    // A reopening keeps the selection and the cards.
    page.Set();
    EXPECT_EQ(HeroCard::Select_PC(), 3);
    // Five and not ten: the second Set has reused the cards.
    EXPECT_EQ(page.Grid_HeroList->transform().children().size(), 5u);
}

TEST_F(HeroPageTest, JoinsAreRefusedWithTheirToasts)
{
    LoadGrowthTables();
    GrowthAccount(1000.0, {4});
    PutHeroesOnTheField();
    // Together with the main hero, heroes 2 and 3 fill the party, so there is no free place until
    // one of them is taken out below.
    Pc(2).Equip = true;
    Pc(3).Equip = true;
    // The driver's list starts at 0, so element 4 is hero 5. The hero is dead from the start, yet
    // the first case expects the full-party toast, because the free place is looked at before the
    // death.
    driver->heroes[4]->m_bDie = true;
    Menu_Hero& page = Open();
    struct Case {
        int id;
        const char* toast;
    };
    // The party is full in both cases, but hero 4 gets the toast for a hero not owned: ownership
    // is checked before the free place.
    const Case cases[] = {
        {5, "파티에 빈 자리가 없습니다."},
        {4, "보유하지 않은 영웅입니다."},
    };
    for (const Case& c : cases) {
        Select(page, c.id);
        ASSERT_TRUE(ui.tap(path + "/Button_Join"));
        EXPECT_EQ(Toast(), c.toast) << c.id;
        EXPECT_FALSE(Pc(c.id).Equip) << c.id;
    }
    // A refusal leaves no trace: the driver hears of no join and nothing is marked for saving.
    EXPECT_TRUE(driver->joins.empty());
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());

    Pc(3).Equip = false;  // a free place, but hero 5 is dead
    Select(page, 5);
    ASSERT_TRUE(ui.tap(path + "/Button_Join"));
    EXPECT_EQ(Toast(), "죽은 영웅은 참여 할 수 없습니다.");
    EXPECT_FALSE(Pc(5).Equip);
}

TEST_F(HeroPageTest, AJoinRemembersThePartyAndALeaveKeepsTheMarks)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    PutHeroesOnTheField();
    Pc(4).AutoJoin = true;  // a stale mark
    Menu_Hero& page = Open();
    Select(page, 3);
    ASSERT_TRUE(ui.tap(path + "/Button_Join"));

    EXPECT_TRUE(Pc(3).Equip);
    EXPECT_EQ(driver->joins, (std::vector<std::tuple<int, bool>>{{3, true}}));
    // A join rewrites the marks of all five heroes to match the party of the moment: 1 and 3 are
    // set, and the old mark on 4 is cleared.
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(Pc(id).AutoJoin, id == 1 || id == 3) << id;
    }
    EXPECT_EQ(hud->QuestCount(ePurpose::Tutorial06), 1);
    EXPECT_EQ(ServerSaveBase::list_serversave(), std::vector<eServerSave>{eServerSave::a2_PC});
    EXPECT_EQ(Text("Button_Join/Label_Join"), "참여 중");
    EXPECT_TRUE(page.dic_HeroCard[3]->go_In_participation->activeSelf());

    // The same button now takes the hero out. Equip is cleared and the driver is told false, but
    // AutoJoin is not rewritten as it is on a join, so the remembered party outlives the leave.
    ASSERT_TRUE(ui.tap(path + "/Button_Join"));
    EXPECT_FALSE(Pc(3).Equip);
    EXPECT_TRUE(Pc(3).AutoJoin);
    EXPECT_EQ(std::get<1>(driver->joins.back()), false);
    EXPECT_EQ(Text("Button_Join/Label_Join"), "참여");
}

TEST_F(HeroPageTest, TheMainHerosJoinDoesNothingAndItsAutoJoinFrameIsHidden)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    Open();
    // Null is the expected answer, so a renamed object would pass as well; keep this path in step
    // with the template.
    EXPECT_EQ(world().find(path + "/AutoJoinFrame"), nullptr);
    // No Select is needed, since the first opening chooses the main hero. The hero stays in the
    // party, and neither the driver nor the pending list hears of the tap.
    ASSERT_TRUE(ui.tap(path + "/Button_Join"));
    EXPECT_TRUE(Pc(1).Equip);
    EXPECT_TRUE(driver->joins.empty());
    EXPECT_TRUE(ServerSaveBase::list_serversave().empty());
}

TEST_F(HeroPageTest, TheStatRowsAndReachComeFromTheFieldActor)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    PutHeroesOnTheField();
    Menu_Hero& page = Open();
    // The loaded tables hold no text for this title, so the lookup answers with a message that
    // names the missing key.
    EXPECT_EQ(page.labels_equipeffect_title[0]->text(), "Attack키 없다.");
    // The expected text is made from the actor's own value with the same formatter, so the test
    // checks where the row gets its number and not the formula behind it.
    EXPECT_EQ(page.labels_equipeffect_value[0]->text(), VoUtil::GetStringNum(driver->heroes[0]->GetUIAttack(0), true));
    EXPECT_EQ(page.labels_equipeffect_value[2]->text(), VoUtil::GetStringNum(driver->heroes[0]->GetUICriRatio(), false) + "%");
    // The main hero's sword of grade F reaches one monster; hero 2 holds a bow (ranged, class 3).
    EXPECT_EQ(Text("Label_AttackCount"), "몬스터 [ff0000]1마리 [ffffff]공격합니다.[ff0000](근거리)");
    Select(page, 2);
    EXPECT_EQ(Text("Label_AttackCount"), "몬스터 [ff0000]4마리 [ffffff]관통시킵니다.[ff0000](원거리)");
    EXPECT_EQ(Text("Label_LV2"), "Lv. 1 + [ffff00](1)");
    EXPECT_EQ(Text("Label_CardAmount"), "0/5");
}

TEST_F(HeroPageTest, TheTranscendButtonOpensThePopupOnlyWithAFullCardBar)
{
    LoadGrowthTables();
    GrowthAccount(1000.0);
    Pc(1).Amount = 4.0;  // 5 needed
    Menu_Hero& page = Open();
    EXPECT_EQ(Sprite("Button_Transcend"), "ch_hero_button02_off");
    // The tap lands although the button looks off; with 4 of the 5 cards it is the handler that
    // keeps the popup closed.
    ASSERT_TRUE(ui.tap(path + "/Button_Transcend"));
    // Instance gives the popup even while it is hidden, so its active flag tells whether it is
    // open.
    EXPECT_FALSE(HeroTranscend::Instance()->gameObject().activeSelf());

    Pc(1).Amount = 5.0;
    page.Set_UI();
    EXPECT_EQ(Sprite("Button_Transcend"), "ch_hero_button03");
    EXPECT_EQ(Text("Label_CardAmount"), "5/5");
    ASSERT_TRUE(ui.tap(path + "/Button_Transcend"));
    EXPECT_TRUE(HeroTranscend::Instance()->gameObject().activeSelf());
}

}  // namespace
