// The hero transcendence popup: the chance of the current level, cards spent on success and failure,
// the lack-of-cards toast and the last level, where nothing can be tried.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "account/ServerSaveBase.h"
#include "framework/RandomSource.h"
#include "growth/HeroCard.h"
#include "growth/HeroTranscend.h"
#include "growth/Menu_Hero.h"

namespace {

using growthtest::GrowthTest;

// Reaches the popup as a player does, through the transcend button of the hero page, and then taps
// inside it. SetUp prepares tables, account and field actors for each test. The test sets hero 1's
// cards and level before Open, and scripts the next random draw before an attempt. Results are
// read from the hero's record, the popup's labels and its two result panels.
class HeroTranscendTest : public GrowthTest {
protected:
    void SetUp() override
    {
        LoadGrowthTables();
        GrowthAccount(1000.0);
        PutHeroesOnTheField();
    }
    SC_PC& Pc(int id) { return (*ServerInfo::Instance()->m_UserInfo->PC)[static_cast<std::size_t>(id - 1)]; }
    // Opens the hero page and, through its button, the popup.
    HeroTranscend& Open()
    {
        // Hero 1 needs a full card bar before this point. With fewer cards the tap still lands and
        // passes its check, but the popup stays closed.
        Menu_Hero& page = Page<Menu_Hero>(Menu_Hero::TemplatePath);
        stepFrames();
        page.transform().setLocalPosition({});
        page.Set();
        stepFrames();
        pagePath = PathOf(page.gameObject());
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(ui.tap(pagePath + "/Button_Transcend"));
        HeroTranscend& popup = *HeroTranscend::Instance();
        stepFrames();
        path = PathOf(popup.gameObject());
        return popup;
    }
    std::string Text(const std::string& child) { return world().find(path + "/" + child)->getComponent<engine::ui::Label>()->text(); }
    bool Shown(const std::string& panel)
    {
        HeroTranscend& popup = *HeroTranscend::Instance();
        // Any text other than Success reads the failure panel, so a misspelt name goes unnoticed.
        return (panel == "Success" ? popup.goS : popup.goF)->activeSelf();
    }
    std::string pagePath;
    std::string path;
};

TEST_F(HeroTranscendTest, ASuccessAtLevelOneSpendsTheCardsAndShowsTheNextChance)
{
    Pc(1).Amount = 5.0;
    HeroTranscend& popup = Open();
    ASSERT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(Text("Label_Probability"), "확률 80%");
    EXPECT_EQ(Text("Label_Card"), "5/5");
    // Both texts are kept from before the attempt. After a success the old next value must be the
    // current one, so the test needs no attack numbers of its own.
    const std::string curAttack = Text("Label_CurAttack");
    const std::string nextAttack = Text("Label_NextAttack");
    EXPECT_NE(curAttack, nextAttack);

    // A draw below the chance succeeds. At level 1 the chance is 0.8, so 0.79 lies just inside it
    // and the 0.81 of the next test just outside.
    RandomSource::Script({0.79});  // below 0.8
    // Emptied after the opening, so the list checked below holds the marks of the attempt alone.
    // Cards and level are both in the hero's record, which makes one mark enough.
    ServerSaveBase::Clear_ServerSave();
    ASSERT_TRUE(ui.tap(path + "/Button_Transcend"));
    EXPECT_EQ(Pc(1).TranscendLevel, 2);
    EXPECT_EQ(Pc(1).Amount, 0.0);
    EXPECT_EQ(Text("Label_Probability"), "확률 60%");
    EXPECT_EQ(Text("Label_Lv"), "2");
    EXPECT_EQ(Text("Label_CurAttack"), nextAttack);
    EXPECT_TRUE(Shown("Success"));
    EXPECT_FALSE(Shown("Failure"));
    EXPECT_EQ(ServerSaveBase::list_serversave(), std::vector<eServerSave>{eServerSave::a2_PC});
    // The hero page redrew: its button is off with the cards gone.
    EXPECT_EQ(world().find(pagePath + "/Button_Transcend")->getComponent<engine::ui::Sprite>()->spriteName(),
              Menu_Hero::ButtonOff);
    ASSERT_TRUE(ui.tap(path + "/Success/Button_Close"));
    EXPECT_FALSE(Shown("Success"));
}

TEST_F(HeroTranscendTest, AFailureStillSpendsTheCardsAndTooFewCardsOnlyToast)
{
    // Seven cards pay for one attempt and leave 2, too few for the next one at 5, so the second
    // tap meets the shortage without further set-up.
    Pc(1).Amount = 7.0;
    Open();
    // The draw misses the chance of 0.8: the level stays at 1, but the five cards are gone all the
    // same.
    RandomSource::Script({0.81});
    ASSERT_TRUE(ui.tap(path + "/Button_Transcend"));
    EXPECT_EQ(Pc(1).TranscendLevel, 1);
    EXPECT_EQ(Pc(1).Amount, 2.0);
    EXPECT_TRUE(Shown("Failure"));
    EXPECT_FALSE(Shown("Success"));

    // The count of draws is kept to show that the cards are checked before the roll: a refused
    // attempt must not use up a random number, or later rolls would shift.
    const std::int64_t draws = RandomSource::DrawCount();
    ASSERT_TRUE(ui.tap(path + "/Button_Transcend"));
    EXPECT_EQ(Toast(), HeroTranscend::LackCards);
    EXPECT_EQ(Pc(1).Amount, 2.0);
    EXPECT_EQ(Pc(1).TranscendLevel, 1);
    EXPECT_EQ(RandomSource::DrawCount(), draws);
}

TEST_F(HeroTranscendTest, AtTheLastLevelTheButtonStaysOffAndAnAttemptSpendsNothing)
{
    Pc(1).Amount = 50.0;
    // Level 10 is the last one. With 50 cards in hand, a shortage cannot be the reason for the
    // refusal.
    Pc(1).TranscendLevel = 10;
    Menu_Hero& page = Page<Menu_Hero>(Menu_Hero::TemplatePath);
    stepFrames();
    page.transform().setLocalPosition({});
    page.Set();
    stepFrames();
    const std::string at = PathOf(page.gameObject());
    EXPECT_EQ(world().find(at + "/Button_Transcend")->getComponent<engine::ui::Sprite>()->spriteName(), Menu_Hero::ButtonOff);
    ASSERT_TRUE(ui.tap(at + "/Button_Transcend"));
    EXPECT_FALSE(HeroTranscend::Instance()->gameObject().activeSelf());

    // Opened anyway (a stale redraw), the attempt does nothing.
    HeroTranscend& popup = *HeroTranscend::Instance();
    // Goes past the page's button, so the attempt's own check of the last level is what is tested.
    // Neither panel may show: this counts as no attempt, and not as a failed one.
    popup.Set({});
    popup.OnClick_Tanscend();
    EXPECT_EQ(Pc(1).Amount, 50.0);
    EXPECT_EQ(Pc(1).TranscendLevel, 10);
    EXPECT_FALSE(popup.goS->activeSelf());
    EXPECT_FALSE(popup.goF->activeSelf());
}

TEST_F(HeroTranscendTest, TheBackKeyClosesThePopup)
{
    Pc(1).Amount = 5.0;
    HeroTranscend& popup = Open();
    ASSERT_TRUE(ui.tap(path + "/Button_Back"));
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

}  // namespace
