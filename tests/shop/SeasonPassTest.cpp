// The season pass screen and its two popups against the embedded back-end, driven by tapping.

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "account/SC_SeasonPass.h"
#include "data/Table_Localization.h"
#include "data/Table_SeasonPass.h"
#include "framework/ScreenOpener.h"
#include "framework/VoUtil.h"
#include "services/Services.h"
#include "services/Store.h"
#include "shop/SeaonPassUI.h"
#include "shop/SeasonPassCard.h"
#include "shop/SeasonPassPopups.h"
#include "shop/ShopPurchase.h"

namespace {

using engine::DateTime;

// Each test begins on 8 January at 10:00 in season 3, step 1, with no pass bought and nothing
// claimed, and the season ends on the 20th. Tests change the pass directly; whatever they change
// while the screen is open needs a Refresh_UI() before it can be relied on to show.
class SeasonPassTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        LogInAndDownload("install-secret-seasonpass-0001");
        // Holds each advert's callback instead of showing anything, so the test decides when the
        // advert ends. The world owns the component; this is only a pointer to it.
        adverts = &world().createObject("Adverts").addComponent<screentest::HeldAdverts>();
        ServerInfo::ServerTime() = DateTime(2025, 1, 8, 10, 0, 0);
        SC_SeasonPass& pass = Pass();
        // Assigning a fresh value through the reference clears every field, claims and cooldowns
        // included, but keeps the account's own object. It has to come before the season, step and
        // end time are filled in.
        pass = SC_SeasonPass{};
        pass.Season = 3;
        pass.Step = 1;
        pass.SeasonEndTime = DateTime(2025, 1, 20);
    }

    SC_SeasonPass& Pass() { return *Account().SeasonPass; }
    SeaonPassUI& Open()
    {
        EXPECT_TRUE(ScreenOpener::Open(eScreen::SeasonPass)) << "the HUD's button opens the screen";
        return *SeaonPassUI::Instance();
    }
    // Track 0 is the free one and track 1 the gold one. Rows count from 0 like the steps, but
    // scene paths count from 1, so Card(0, 0) is tapped as "Free/Step1".
    static SeasonPassCard& Card(int track, int row) { return *SeaonPassUI::Instance()->dic_SeasonPassCard[track][row]; }
    static std::string Text(const engine::Ref<engine::ui::Label>& label) { return label ? label->text() : "?"; }

    screentest::HeldAdverts* adverts = nullptr;
};

TEST_F(SeasonPassTest, PointsPassOneStepOnOpeningAndOnePerFrameAfter)
{
    for (SeasonPassTableData& row : Table_SeasonPass::Instance()->list_SeasonPassTableData) {
        // Changes the loaded table so that every step costs 300 and the sums below do not depend
        // on its contents.
        row.Point = 300;
    }
    // Opening takes the first 300 (step 2, 350 left) and the next frame takes another (step 3, 50
    // left). The two frames after that must change nothing, because 50 is less than 300.
    Pass().Point = 650;
    SeaonPassUI& screen = Open();
    EXPECT_EQ(Pass().Step, 2);
    EXPECT_EQ(Pass().Point, 350);
    stepFrames(1);
    EXPECT_EQ(Pass().Step, 3);
    EXPECT_EQ(Pass().Point, 50);
    stepFrames(2);
    EXPECT_EQ(Pass().Step, 3);
    EXPECT_EQ(Text(screen.label_point), "50/300");
    EXPECT_EQ(Text(screen.label_maxstep), "3");
    EXPECT_EQ(Text(screen.label_season), "시즌 3");
    EXPECT_EQ(screen.dic_SeasonPassCard[0].size(), Table_SeasonPass::Instance()->list_SeasonPassTableData.size());
    EXPECT_EQ(screen.list_leftpilarcard.size(), screen.dic_SeasonPassCard[2].size());
}

TEST_F(SeasonPassTest, RewardsAreClaimedOneByOneInStepOrderAndOnlyOnAnOwnedTrack)
{
    Open();
    // A reward is due when its step lies below the current step, it is the next one unclaimed on
    // its track, and the track is owned. At step 1 that leaves only the free reward of step 0.
    EXPECT_TRUE(Card(0, 0).IsDue()) << "step 0's free reward is due at once";
    EXPECT_FALSE(Card(1, 0).IsDue()) << "the gold track is locked";
    EXPECT_FALSE(Card(0, 1).IsDue());
    EXPECT_TRUE(SeaonPassUI::Instance()->list_leftpilarcard[0]->Filled());

    const SeasonPassTableData& first = Table_SeasonPass::Instance()->list_SeasonPassTableData[0];
    const double gems = Common().Money_Gem;
    // The check after the tap compares diamonds, so it only means something while this reward is
    // diamonds.
    ASSERT_EQ(first.FreeRewardType, eItem::Diamond);
    Tap("SeaonPassUI/Tracks/Free/Step1/Button_Get");
    EXPECT_EQ(Common().Money_Gem - gems, first.FreeRewardCount);
    EXPECT_EQ(Pass().FreeStep, 1);
    EXPECT_FALSE(Card(0, 0).IsDue());
    EXPECT_FALSE(Card(0, 1).IsDue()) << "step 1's reward waits for step 2";
    EXPECT_FALSE(ui.canTap("SeaonPassUI/Tracks/Free/Step2/Button_Get"));

    Pass().Step = 2;
    // The step was changed behind the screen's back, so the cards have to be redrawn before they
    // are asked.
    SeaonPassUI::Instance()->Refresh_UI();
    EXPECT_TRUE(Card(0, 1).IsDue());
    EXPECT_TRUE(SeaonPassUI::Instance()->list_leftpilarcard[0]->Filled());
    EXPECT_FALSE(SeaonPassUI::Instance()->list_leftpilarcard[1]->Filled());
}

TEST_F(SeasonPassTest, PastTheLastRowThePointsReadOverZeroAndTheBarStaysFull)
{
    // One past the last row's index, so there is no row to give a cost. The text then shows a cost
    // of 0, and the bar must read full rather than divide by it. The 75 points stay unspent.
    Pass().Step = static_cast<int>(Table_SeasonPass::Instance()->list_SeasonPassTableData.size());
    Pass().Point = 75;
    SeaonPassUI& screen = Open();
    stepFrames(2);
    EXPECT_EQ(Text(screen.label_point), "75/0");
    EXPECT_EQ(screen.slider_point->value(), 1.0f);
    EXPECT_EQ(Pass().Point, 75);
    // Plenty for a top-up, so a lack of diamonds cannot be why nothing is spent. The handler is
    // called directly, which shows that it checks for itself and does not rely on the button being
    // off.
    Common().Money_Gem = 500;
    Tap("SeaonPassUI/Button_Charge");
    SeasonPointCharge& charge = *SeasonPointCharge::Instance();
    EXPECT_FALSE(charge.Available(0)) << "both top-ups are off past the last row";
    EXPECT_FALSE(charge.Available(1));
    charge.OnClick_Charge_Diamond();
    EXPECT_EQ(Common().Money_Gem, 500);
}

TEST_F(SeasonPassTest, ALateGoldPassBoughtInTheStoreOpensEarlierGoldRewardsOneAtATime)
{
    // The fixture has no purchase component, so the one test that buys in the store adds its own
    // and gives it frames to get ready.
    world().createObject("Purchases").addComponent<ShopPurchase>();
    Settle(30);
    ASSERT_TRUE(services::Services::current().store().isInitialized());
    // Four steps are passed before the gold pass is bought, so four gold rewards are waiting once
    // it is.
    Pass().Step = 4;
    SeaonPassUI& screen = Open();
    EXPECT_EQ(Text(screen.label_goldeffect), "+0%");
    EXPECT_EQ(Text(screen.label_stareffect), "+0%");

    Tap("SeaonPassUI/Button_BuyGold");
    EXPECT_TRUE(SeasonBuyPopup::Instance()->gos_all[0]->activeSelf());
    EXPECT_FALSE(Text(SeasonBuyPopup::Instance()->labels_goldprice[0]).empty()) << "the store's price text";
    Tap("SeaonPassUI/SeasonBuyPopup/Gold/Offer");
    // Waits for the pass itself rather than for a callback, at most 200 frames. The frames after
    // it let the popup and the screen redraw.
    for (int i = 0; i < 200 && !Pass().BuyGold; ++i) {
        Settle(1);
    }
    Settle(20);
    ASSERT_TRUE(Pass().BuyGold);
    SeasonBuyPopup& popup = *SeasonBuyPopup::Instance();
    EXPECT_TRUE(popup.gameObject().activeSelf()) << "the popup stays open, redrawn";
    // In each of these pairs index 0 is the option on offer and index 1 its other state. Owning
    // gold alone must therefore flip gold and the bundle but leave the star pass on 0.
    EXPECT_TRUE(popup.gos_gold[1]->activeSelf()) << "the gold option shows it is owned";
    EXPECT_TRUE(popup.gos_star[0]->activeSelf()) << "the star pass is still offered";
    EXPECT_TRUE(popup.gos_all[1]->activeSelf()) << "the bundle is no longer offered";
    EXPECT_EQ(Text(screen.label_goldeffect), "+10%");
    EXPECT_FALSE(screen.gos_button[0]->activeSelf());
    Tap("SeaonPassUI/SeasonBuyPopup/Button_Close");

    // Before each claim only that row is due and the next one is not, so a claim frees exactly one
    // more. After four claims GoldStep is 4, and row 4 stays shut because it does not lie below
    // step 4.
    for (int row = 0; row < 4; ++row) {  // steps 0 .. 3 lie below step 4
        EXPECT_TRUE(Card(1, row).IsDue()) << row;
        EXPECT_FALSE(Card(1, row + 1).IsDue()) << row;
        Tap("SeaonPassUI/Tracks/Gold/Step" + std::to_string(row + 1) + "/Button_Get");
    }
    EXPECT_EQ(Pass().GoldStep, 4);
    EXPECT_FALSE(Card(1, 4).IsDue()) << "never past the current step";

    // With both passes owned the two effects are raised together: gold goes from +10% to +20% and
    // star from +0% to +20%.
    Pass().BuyStar = true;
    screen.Refresh_UI();
    EXPECT_EQ(Text(screen.label_goldeffect), "+20%");
    EXPECT_EQ(Text(screen.label_stareffect), "+20%");
}

TEST_F(SeasonPassTest, TheTwoTopUpsRunOnTheirOwnClocks)
{
    // Enough for one top-up at 100, which leaves 50.
    Common().Money_Gem = 150;
    Open();
    Tap("SeaonPassUI/Button_Charge");
    SeasonPointCharge& charge = *SeasonPointCharge::Instance();
    const SeasonPassTableData& row = *Table_SeasonPass::Instance()->Get_SeasonPassTableData(1);
    Tap("SeaonPassUI/SeasonPointCharge/Diamond/Button_Charge");
    EXPECT_EQ(Common().Money_Gem, 50);
    // The server clock keeps running while the test taps, so the end of the cooldown is compared
    // within half a second instead of exactly.
    EXPECT_NEAR((Pass().Time_ChargeDiamond - DateTime(2025, 1, 8, 14, 0, 0)).TotalSeconds(), 0.0, 0.5) << "10:00 + 4 h";
    EXPECT_EQ(charge.Available(0), false);
    EXPECT_EQ(charge.Available(1), true) << "the advert's clock is its own";
    EXPECT_EQ(Text(charge.labels_price[1]), "광고보기");
    ASSERT_FALSE(popup->shown.empty());
    EXPECT_EQ(popup->shown.back()[0].ItemType, eItem::StarPoint);
    EXPECT_EQ(popup->shown.back()[0].Amount, row.ChargePointDia);

    Tap("SeaonPassUI/SeasonPointCharge/Diamond/Button_Charge");
    EXPECT_EQ(Common().Money_Gem, 50) << "a cooling-down option does nothing";

    Tap("SeaonPassUI/SeasonPointCharge/AD/Button_Charge");
    // The advert has been asked for but has not ended yet. Running its held callback is what
    // completes the top-up and starts the advert's own four hours.
    ASSERT_EQ(adverts->shown.size(), 1u);
    adverts->shown[0]();
    EXPECT_NEAR((Pass().Time_ChargeAD - DateTime(2025, 1, 8, 14, 0, 0)).TotalSeconds(), 0.0, 0.5);
    EXPECT_FALSE(charge.Available(1));

    // Two seconds before the diamond cooldown ends. Only "00:00:0" is compared, because the last
    // digit depends on how far the clock has run by the time the label is drawn.
    ServerInfo::ServerTime() = DateTime(2025, 1, 8, 13, 59, 58);
    stepFrames(1);
    EXPECT_EQ(Text(charge.labels_price[0]).substr(0, 7), "00:00:0");
    ServerInfo::ServerTime() = DateTime(2025, 1, 8, 14, 0, 1);
    stepFrames(2);
    EXPECT_TRUE(charge.Available(0)) << "back once the clock passes 14:00";
    EXPECT_EQ(Text(charge.labels_price[0]), "100");
}

TEST_F(SeasonPassTest, OpeningSendsWhatWasPendingAndTheSeasonsEndClosesTheScreen)
{
    // The gold is changed and its save queued but not sent before the screen opens. The stored
    // document is read later to show that opening the screen did not lose it.
    Common().Money_Gold = 4321;
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    SeaonPassUI& screen = Open();
    // The pattern is read from the text table, so the check follows a change of wording. From 8
    // January 10:00 to 20 January 00:00 is 11 days 14 hours, or 278 hours.
    const std::string pattern = Table_Localization::GetStringOrMissing("RemainTimeSpan");
    EXPECT_EQ(Text(screen.label_remaintime),
              VoUtil::Format("{0:" + pattern + "}", engine::TimeSpan::FromHours(11 * 24 + 14)));
    Settle(20);
    EXPECT_EQ(StoredDocument()["Common"]["Money_Gold"].get<double>(), 4321) << "sent, not dropped";

    // One second past the season's end with the screen still open: a single frame must be enough
    // to close it, show the message and ask for the new season.
    ServerInfo::ServerTime() = DateTime(2025, 1, 20, 0, 0, 1);
    stepFrames(1);
    EXPECT_FALSE(screen.gameObject().activeSelf());
    EXPECT_EQ(Toast(), "시즌이 종료되었습니다.\n나중에 다시 시도해주세요.");
    EXPECT_EQ(hud->quests.back(), "Tutorial21 1");
    EXPECT_TRUE(ServerInfo::Instance()->newseasonpass) << "the new season is asked for";
}

// Needs no world or log-in, so it is a plain test without the fixture.
TEST(ShopTimeSpanPatternsTest, TheShopsCountdownPatternsFormatTimeSpans)
{
    // 3 days, 5 hours, 7 minutes and 9 seconds, or 277,629 seconds. The parts all differ, so a
    // swapped part would show in the text.
    const engine::TimeSpan span = engine::TimeSpan::FromSeconds(((3 * 24 + 5) * 60 + 7) * 60 + 9.0);
    struct Case {
        const char* pattern;
        const char* text;
    };
    // "hh" is the hour within the day, not the total, so the first pattern gives 05 and not 77,
    // and a pattern without "d" drops the days. Quotes and the backslash both mark literal
    // characters, and both forms must work.
    const Case cases[] = {
        {"hh':'mm':'ss", "05:07:09"},
        {"mm\\:ss", "07:09"},
        {"d'일 'hh':'mm", "3일 05:07"},
        {"d'일 'hh':'mm':'ss", "3일 05:07:09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoUtil::Format(std::string("{0:") + c.pattern + "}", span), c.text) << c.pattern;
    }
}

}  // namespace
