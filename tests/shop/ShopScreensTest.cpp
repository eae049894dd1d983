// The shop page, the draw cards, the probability notice, the draw result screen and the memory
// draw, driven by tapping widgets by path; clocks and the back-end answer by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ShopTestSupport.h"
#include "account/AdManagerBase.h"
#include "account/NetworkWait.h"
#include "data/MyValue.h"
#include "data/PcWeaponData.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/ui/Label.h"
#include "framework/RandomSource.h"
#include "shop/DrawEngine.h"
#include "shop/DrawlotsHeroCard.h"
#include "shop/DrawofMemoryOpen.h"
#include "shop/DrawofMemoryUI.h"
#include "shop/HeroDrawlots.h"
#include "play/ShopTabsBase.h"
#include "shop/Menu_Shop.h"
#include "shop/Probability_Notice.h"
#include "shop/ShopDrawlotsBuyButtonCard.h"
#include "shop/ShopDrawlotsCard.h"

namespace {

using shoptest::ShopTest;

/// Holds the reward of the last request; the test runs it.
class HeldAds : public AdManagerBase {
public:
    // Empty until Show_Ad runs, so a test can check that an advert was asked for before it runs
    // the reward.
    engine::Action<> held;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<HeldAds>(); }
    // Stores the reward instead of running it, and a second request replaces one that was not run.
    // The time between the tap and the reward is therefore in the test's hands.
    void Show_Ad(engine::Action<> act) override { held = std::move(act); }
};

class ShopScreensTest : public ShopTest {
protected:
    // Opens the page from its template and calls Set, which builds the cards that Button()
    // indexes, so this has to run before any Button() call.
    Menu_Shop& ShopPage()
    {
        Menu_Shop& page = Page<Menu_Shop>(Menu_Shop::TemplatePath);
        page.Set();
        return page;
    }
    // Uses the kind's numeric value as the card index, the same index Counter() uses for the
    // account's list, so cards and counters must stay in enumeration order. Index 2 is tapped for
    // paid draws, 3 for the advert draw and 4 for the bonus claim.
    ShopDrawlotsBuyButtonCard& Button(Menu_Shop& page, eShopDrawlots kind, int index)
    {
        return *page.list_ShopDrawlotsCard[static_cast<std::size_t>(kind)]->list_ShopDrawlotsBuyButtonCard[static_cast<std::size_t>(index)];
    }
    // `part` is a path below the button's own object and may have several levels, as in
    // "Ticket/Button_Ticket".
    bool TapPart(ShopDrawlotsBuyButtonCard& button, const char* part)
    {
        return ui.tap(PathOf(button.gameObject()) + "/" + part);
    }
    // Gives null both when no result screen is registered and when one is registered but inactive,
    // so a non-null result means that the screen is open. This makes it usable as the condition of
    // AnswerUntil.
    static HeroDrawlots* Screen()
    {
        HeroDrawlots* screen = Registered<HeroDrawlots>::get();
        return screen != nullptr && screen->gameObject().activeSelf() ? screen : nullptr;
    }
    static bool Waiting()
    {
        const NetworkWait* wait = NetworkWait::Instance();
        return wait != nullptr && wait->IsOpen();
    }
    static std::vector<ObtainItem> WeaponItems(const std::vector<std::string>& ids)
    {
        std::vector<ObtainItem> list;
        for (const std::string& id : ids) {
            list.push_back({eItem::Weapon, id, 1.0});
        }
        return list;
    }
    // Counts every play of the clip recorded so far, not just the new ones. A caller that wants
    // new sounds has to keep its own running number.
    int Sounds(const std::string& clip)
    {
        int n = 0;
        for (const engine::MixerRecord& r : world().system<engine::AudioSystem>().recording()->records()) {
            n += r.play.clip == clip ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ShopScreensTest, PageBuildsFourCardsOnceShowsTheDrawsTabAndShortDiamonds)
{
    LoadShopTables(Weapons());
    ShopAccount(12345.0);
    Menu_Shop& page = ShopPage();
    ASSERT_EQ(page.list_ShopDrawlotsCard.size(), 4u);
    // The unit A counts ten thousands: 12345 is 1.2345 of them and shows as 1.23A. Adding 100
    // gives 12445, which shows as 1.24A.
    EXPECT_EQ(page.label_gem->text(), "1.23A");
    EXPECT_EQ(page.list_ShopDrawlotsCard[2]->list_ShopDrawlotsBuyButtonCard.size(), 5u);
    ASSERT_TRUE(ui.tap(PathOf(page.sprites_btnbg[2]->gameObject())));
    EXPECT_TRUE(page.gos_content[2]->activeSelf());
    EXPECT_EQ(page.sprites_btnbg[2]->spriteName(), Menu_Shop::TabOn);
    // Kept so that the second Set can be checked by address: the count alone would also hold if
    // the cards were destroyed and built again.
    const ShopDrawlotsCard* first = page.list_ShopDrawlotsCard[0].get();
    page.Set();  // the menu opened again
    EXPECT_EQ(page.list_ShopDrawlotsCard.size(), 4u);
    EXPECT_EQ(page.list_ShopDrawlotsCard[0].get(), first);
    EXPECT_TRUE(page.gos_content[0]->activeSelf());
    EXPECT_FALSE(page.gos_content[2]->activeSelf());
    EXPECT_EQ(page.sprites_btnbg[0]->spriteName(), Menu_Shop::TabOn);
    // Set is not called again after this, so the label has to follow the change of money by
    // itself.
    Live().Add_Money(eItem::Diamond, 100.0);
    EXPECT_EQ(page.label_gem->text(), "1.24A");
}

TEST_F(ShopScreensTest, TheGuideQuestSelectsTabsAndRefreshesTicketsThroughThePagesLink)
{
    LoadShopTables(Weapons());
    ShopAccount(100.0);
    Menu_Shop& page = ShopPage();
    ShopTabsBase* tabs = ShopTabsBase::Current();
    ASSERT_NE(tabs, nullptr);
    // Both links must lead to the one open page. The cast brings them to the same type so that the
    // addresses can be compared.
    EXPECT_EQ(static_cast<Menu_ShopBase*>(tabs), Menu_ShopBase::Current());
    tabs->OnClick_Tab_Item();
    EXPECT_TRUE(page.gos_content[2]->activeSelf());
    EXPECT_FALSE(page.gos_content[0]->activeSelf());
    tabs->OnClick_Tab_Drawlots();
    EXPECT_TRUE(page.gos_content[0]->activeSelf());
    // A quest reward of draw tickets shows on the cards at once.
    Counter(page.list_ShopDrawlotsCard[0]->m_Type).DrawlotsTicket = 7;
    Menu_ShopBase::Current()->ResetTicket();
    EXPECT_EQ(page.list_ShopDrawlotsCard[0]->label_ticket->text(), "7");
}

TEST_F(ShopScreensTest, TenHeroDiamondDrawOpensTheResultOnlyAfterTheThreeSaves)
{
    LoadShopTables(Weapons());
    // The account holds exactly the price of the draw, so this also checks that a balance equal to
    // the price is accepted and ends at zero.
    ShopAccount(450.0);
    Menu_Shop& page = ShopPage();
    ShopDrawlotsBuyButtonCard& button = Button(page, eShopDrawlots::Hero, 2);
    ASSERT_TRUE(TapPart(button, "Button_Buy"));
    EXPECT_DOUBLE_EQ(Live().Common->Money_Gem, 0.0);
    EXPECT_EQ(Counter(eShopDrawlots::Hero).DrawlotsCount, 10);
    // The account has already changed at this point, but the back-end has not answered: the wait
    // is open and the result stays hidden until the saves are through.
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(Screen(), nullptr);
    ASSERT_TRUE(AnswerUntil([] { return Screen() != nullptr; }));
    EXPECT_FALSE(Waiting());
    // Sections in the order they were sent. The middle number goes with the kind drawn: 2 for
    // heroes here, 3 for the weapon draws of the continued-draw tests.
    EXPECT_EQ(Sent(), (std::vector<int>{1, 2, 6}));
    HeroDrawlots& screen = *Screen();
    EXPECT_EQ(screen.Type, 2);
    EXPECT_EQ(screen.Price, 450);
    EXPECT_EQ(screen.iCount, 10);
    const double stones = Live().Common->Money_HeroStone;
    // The stones per hero are only known as a range of 50 to 300, so ten heroes must give between
    // 500 and 3000. The screen has to show the same sum the account received.
    EXPECT_GE(stones, 10 * 50.0);
    EXPECT_LE(stones, 10 * 300.0);
    EXPECT_DOUBLE_EQ(screen.StoneAmount, stones);
    // What the back-end got is the account after the draw.
    EXPECT_EQ(LastSaved(1).dump().find("\"Money_Gem\":450"), std::string::npos) << LastSaved(1).dump();
}

TEST_F(ShopScreensTest, TooFewTicketsToastAndChangeNothing)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    Counter(eShopDrawlots::Weapon).DrawlotsTicket = 29;
    Menu_Shop& page = ShopPage();
    ASSERT_TRUE(TapPart(Button(page, eShopDrawlots::Weapon, 2), "Ticket/Button_Ticket"));
    EXPECT_EQ(Toast(), ShopDrawlotsBuyButtonCard::LackTicketText);
    EXPECT_EQ(Counter(eShopDrawlots::Weapon).DrawlotsTicket, 29);
    EXPECT_EQ(Counter(eShopDrawlots::Weapon).DrawlotsCount, 0);
    // The refusal comes before any save is requested, so the back-end hears nothing.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ShopScreensTest, TheAdvertDrawGrantsFiveWeaponsAndCountsDownThreeHours)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    // Created before the tap, so that the button's advert request lands in `held`.
    auto& ads = world().createObject("Ads").addComponent<HeldAds>();
    Menu_Shop& page = ShopPage();
    ShopDrawlotsBuyButtonCard& button = Button(page, eShopDrawlots::Weapon, 3);
    stepFrames(1);
    EXPECT_EQ(button.label_left->text(), "00:00:00");
    ASSERT_TRUE(TapPart(button, "Button_Buy"));
    ASSERT_TRUE(static_cast<bool>(ads.held));
    // Read directly before the reward runs, with no frame in between, so the stored time can be
    // compared for equality with now plus three hours.
    const engine::DateTime now = ServerInfo::ServerTime();
    ads.held();
    EXPECT_EQ(Counter(eShopDrawlots::Weapon).ADTime, now.AddHours(3));
    ASSERT_TRUE(AnswerUntil([] { return Screen() != nullptr; }));
    EXPECT_EQ(Screen()->iCount, 5);
    EXPECT_EQ(Screen()->Type, 3);
    stepFrames(1);
    // Comparing the texts works because hours, minutes and seconds have fixed widths with leading
    // zeros, so alphabetical order is time order. The one-minute window allows for the frames
    // spent on the back-end's answers.
    EXPECT_LE(Button(page, eShopDrawlots::Weapon, 3).label_left->text(), "02:59:59");
    EXPECT_GE(Button(page, eShopDrawlots::Weapon, 3).label_left->text(), "02:59:00");
    // Which weapons come out is random, so the copies are summed over all entries instead of being
    // checked one by one.
    double copies = 0;
    for (const auto& entry : *Live().Weapons) {
        copies += entry.second.Amount;
    }
    EXPECT_DOUBLE_EQ(copies, 5.0);
}

TEST_F(ShopScreensTest, TheBonusClaimIsSavedWithItsCommonAndTheLastStepWraps)
{
    LoadShopTables(Weapons(), 2);
    ShopAccount(0.0);
    Counter(eShopDrawlots::Relic).DrawlotsCount = 60;
    // With two bonus rows per kind, step 2 is the last one, so claiming it has to lead back to
    // step 1.
    Counter(eShopDrawlots::Relic).DrawlotsBounsIndex = 2;
    Menu_Shop& page = ShopPage();
    ShopDrawlotsBuyButtonCard& bonus = Button(page, eShopDrawlots::Relic, 4);
    ASSERT_TRUE(TapPart(bonus, "Button_Buy"));
    // The row costs 50 draws: 60 - 50 leaves 10, and the one relic drawn by the claim counts as a
    // draw itself, which makes 11.
    EXPECT_EQ(Counter(eShopDrawlots::Relic).DrawlotsCount, 11);
    EXPECT_EQ(Counter(eShopDrawlots::Relic).DrawlotsBounsIndex, 1);
    ASSERT_TRUE(AnswerUntil([] { return Screen() != nullptr; }));
    const std::string common = LastSaved(1).dump();
    // The count found in the save is the one after the claim, so the bonus step and the price paid
    // for it reach the back-end together.
    EXPECT_NE(common.find("\"DrawlotsCount\":11"), std::string::npos) << common;
    EXPECT_EQ(Screen()->Type, 4);
    EXPECT_FALSE(Screen()->OfferShown());
    // Bonus draws come from the row's grades only: the A relic.
    EXPECT_DOUBLE_EQ(Live().Relics->Find("Relic_Attack")->Amount, 1);
}

TEST_F(ShopScreensTest, TheNoticeReadsTheSharesOnceAndFormatsThem)
{
    // The weights add up to 1000, so each share is the weight divided by ten: 500 gives 50%, 300
    // gives 30%, 150 gives 15% and 50 gives 5%. Grades without a weapon still get a line with 0%.
    LoadShopTables({{"LSword_Iron", "F", 500}, {"Bow_Wooden", "D", 300}, {"LSword_Katana", "C", 150}, {"Metal_Gun", "B", 50}});
    ShopAccount(0.0);
    Menu_Shop& page = ShopPage();
    ASSERT_TRUE(ui.tap(PathOf(page.gameObject()) + "/Content_Drawlots/Button_Probability"));
    Probability_Notice& notice = *page.m_Probability_Notice;
    // The label is the second child of a notice card, so the order of the card's children matters
    // here.
    auto lines = [&](std::size_t card) {
        return notice.tfs_card[card]->transform().getChild(1)->gameObject().getComponent<engine::ui::Label>()->text();
    };
    EXPECT_EQ(lines(0), "[9b5c3b]F 50%\n[cbcdd1]D 30%\n[2fee84]C 15%\n[27e3fd]B 5%\n[f552f5]A 0%\n[f35353]S 0%\n[ffc600]R 0%\n");
    // Shares keep at most two decimals and drop trailing zeros: 1 of 3 is 33.33, 1 of 8 is 12.5
    // and not 12.50, and 4 of 4 is plain 100.
    EXPECT_EQ(Probability_Notice::Share(1, 3), "33.33");
    EXPECT_EQ(Probability_Notice::Share(1, 8), "12.5");
    EXPECT_EQ(Probability_Notice::Share(4, 4), "100");
    // Remembered to show that opening the notice a second time does not move its cards further.
    const engine::Vector3 placed = notice.tfs_card[0]->transform().localPosition();
    page.Set();  // closes it
    EXPECT_FALSE(notice.gameObject().activeSelf());
    // With all four weights equal, a fresh calculation would give 25% for F. The 50% found after
    // reopening proves that the shares of the first opening were kept.
    for (auto& row : Table_PcWeapon::Instance()->dic_PcWeapon) {
        row.second.Drawlots = 1;
    }
    page.OnClick_Probability_Notice();
    EXPECT_TRUE(notice.gameObject().activeSelf());
    // Thirteen characters cover the eight of the colour code and the five of "F 50%".
    EXPECT_EQ(lines(0).substr(0, 13), "[9b5c3b]F 50%");
    EXPECT_EQ(notice.tfs_card[0]->transform().localPosition().y, placed.y);
}

TEST_F(ShopScreensTest, ThirtyWeaponsTurnInAscendingGradeWithTheirSoundsAndTheLabelFadesIn)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    std::vector<std::string> ids;
    for (int i = 0; i < 30; ++i) {
        // Mixes grades B, F and D, ten of each, so the batch arrives unsorted and the order on the
        // cards must come from the screen.
        ids.push_back(i % 3 == 0 ? "LSword_Katana" : i % 3 == 1 ? "LSword_Iron" : "Bow_Wooden");
    }
    HeroDrawlots& screen = *HeroDrawlots::Instance();
    screen.Set(WeaponItems(ids), 12.0, eServerSave::a3_Weapon, 2, 550);
    // Card sets are looked up by batch size, so this is the set used for thirty items.
    const auto& cards = screen.Dic_DrawlotsHeroCard[30];
    ASSERT_EQ(cards.size(), 30u);
    for (std::size_t i = 1; i < cards.size(); ++i) {
        EXPECT_LE(cards[i - 1]->m_PcWeaponData->Grade, cards[i]->m_PcWeaponData->Grade);
    }
    EXPECT_FLOAT_EQ(screen.sprtie_root->gameObject().transform().parent()->localPosition().y, -499.0f);
    // Close does nothing while the reveal runs.
    screen.OnClick_Close();
    EXPECT_TRUE(screen.gameObject().activeSelf());
    // Flips start 0.1 s apart after the opening and the deal; each sound follows 0.35 s later.
    std::vector<double> flips, sounds;
    std::vector<bool> playing(30, false);
    int heard = 0;
    // iStop stays 0 while the reveal runs and becomes 2 once it has finished; a continued draw in
    // progress shows as -1. The frame limit ends the loop if the reveal never finishes.
    for (int frame = 0; frame < 60 * 8 && screen.iStop == 0; ++frame) {
        stepFrames(1);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const bool now = cards[i]->m_Animation && cards[i]->m_Animation->isPlaying();
            // A flip is counted only when a card goes from not playing to playing, so an animation
            // that lasts many frames gives one entry.
            if (now && !playing[i]) {
                flips.push_back(world().clock().time());
            }
            playing[i] = now;
        }
        // Takes in every sound added since the last frame; if several started in the same frame,
        // each gets that frame's time.
        for (int n = Sounds("CardOpen"); heard < n; ++heard) {
            sounds.push_back(world().clock().time());
        }
    }
    EXPECT_EQ(screen.iStop, 2);
    ASSERT_EQ(flips.size(), 30u);
    ASSERT_EQ(sounds.size(), 30u);
    for (std::size_t i = 1; i < flips.size(); ++i) {
        // Times are read once per frame, so a reading can be late by part of a frame; the
        // tolerances allow for that.
        EXPECT_NEAR(flips[i] - flips[i - 1], 0.1, 0.02);
    }
    for (std::size_t i = 0; i < flips.size(); ++i) {
        // Flip and sound are paired by position, which holds because every sound follows its flip
        // by the same delay and so keeps the order.
        EXPECT_NEAR(sounds[i] - flips[i], 0.35, 0.04);
    }
    EXPECT_FLOAT_EQ(screen.sprtie_root->alpha(), 1.0f);
    screen.OnClick_Close();
    EXPECT_FALSE(screen.gameObject().activeSelf());
}

TEST_F(ShopScreensTest, StoneLabelHeightsFollowTheCountAndKind)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    HeroDrawlots& screen = *HeroDrawlots::Instance();
    // The height is read from the parent of the fading sprite, because that parent is what the
    // screen moves and hides.
    auto y = [&] { return screen.sprtie_root->gameObject().transform().parent()->localPosition().y; };
    screen.Set(WeaponItems(std::vector<std::string>(10, "LSword_Iron")), 1.0, eServerSave::a3_Weapon, 2, 190);
    EXPECT_FLOAT_EQ(y(), -196.0f);
    screen.Set(WeaponItems({"LSword_Iron"}), 1.0, eServerSave::a3_Weapon, 2, 20);
    EXPECT_FLOAT_EQ(y(), -119.0f);
    screen.Set({{eItem::Hero, "Hero2", 1.0}}, 1.0, eServerSave::a2_PC, 2, 50);
    EXPECT_FLOAT_EQ(y(), 282.0f);
    // Must follow the hero batch: the relic batch sets no height of its own, so the 282 expected
    // next is left over from the call before. With no stones to show, the label's parent is
    // hidden.
    screen.Set({{eItem::Relic, "Relic_HP", 1.0}}, 0.0, eServerSave::a5_Relic, 2, 20);
    EXPECT_FLOAT_EQ(y(), 282.0f) << "a relic batch leaves the label where it was";
    EXPECT_FALSE(screen.sprtie_root->gameObject().transform().parent()->gameObject().activeSelf());
}

TEST_F(ShopScreensTest, TheSkipEndsTheRevealAndOnlyPaidShopDrawsOfferMore)
{
    LoadShopTables(Weapons());
    ShopAccount(1000.0);
    MyValue::ContinueDrawing() = true;
    HeroDrawlots& screen = *HeroDrawlots::Instance();
    // 3 is the advert draw, 4 the bonus claim and 0 a reveal from outside the shop, which has no
    // section to save. The toggle is on, yet none of them may offer another draw.
    for (int type : {3, 4, 0}) {
        screen.Set(WeaponItems({"LSword_Iron"}), 1.0, type == 0 ? eServerSave::None : eServerSave::a3_Weapon, type, 0);
        EXPECT_FALSE(screen.OfferShown()) << type;
    }
    screen.Set(WeaponItems({"LSword_Iron"}), 1.0, eServerSave::a3_Weapon, 2, 20);
    EXPECT_TRUE(screen.OfferShown());
    // Needed before the skip: the toggle is on and 1000 diamonds easily cover the price of 20, so
    // the finished reveal would otherwise go on to buy the next draw.
    screen.Click_StopContinue();
    screen.Pass_ItemAnim();
    stepSeconds(1.2);
    EXPECT_EQ(screen.iStop, 2);
    EXPECT_FLOAT_EQ(screen.sprtie_root->alpha(), 1.0f);
    stepSeconds(3.0);  // the stopped reveal takes no step on its own
    EXPECT_EQ(screen.iStop, 2);
    screen.OnClick_Close();
    EXPECT_FALSE(screen.gameObject().activeSelf());
}

TEST_F(ShopScreensTest, ContinuedDiamondDrawsRebuyTwiceThenTheToggleGoesOffAndCloseCloses)
{
    LoadShopTables(Weapons());
    // Set only shows its first batch and takes no payment, so 40 diamonds at 20 each pay for
    // exactly two further draws.
    ShopAccount(40.0);
    MyValue::ContinueDrawing() = true;
    HeroDrawlots& screen = *HeroDrawlots::Instance();
    screen.Set(WeaponItems({"LSword_Iron"}), 1.0, eServerSave::a3_Weapon, 2, 20);
    int batches = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        const int before = screen.iStop;
        Answer();
        // Going from -1 back to 0 means that a bought batch has arrived and its reveal has begun;
        // by then the wait must be closed.
        if (before == -1 && screen.iStop == 0) {
            ++batches;
            EXPECT_FALSE(Waiting());
        }
        if (screen.iStop == -1) {
            EXPECT_TRUE(Waiting());
            screen.OnClick_Close();  // inert while a continued draw runs
            EXPECT_TRUE(screen.gameObject().activeSelf());
        }
        // After the second batch the diamonds are gone, so iStop can rest at 2 instead of moving
        // on to another purchase.
        if (batches == 2 && screen.iStop == 2) {
            break;
        }
    }
    EXPECT_EQ(batches, 2);
    EXPECT_DOUBLE_EQ(Live().Common->Money_Gem, 0.0);
    // The toggle is checked one frame after the reveal ends, which gives the screen a step in
    // which to switch it off.
    stepFrames(1);
    EXPECT_FALSE(MyValue::ContinueDrawing());
    // Each of the two purchases sends its own three saves, and the second set starts only after
    // the first is complete.
    EXPECT_EQ(Sent(), (std::vector<int>{1, 3, 6, 1, 3, 6}));
    screen.OnClick_Close();
    EXPECT_FALSE(screen.gameObject().activeSelf());
}

TEST_F(ShopScreensTest, AModeChangeDuringTheContinuedDrawsPauseStillEndsTheSaves)
{
    LoadShopTables(Weapons());
    ShopAccount(20.0);
    MyValue::ContinueDrawing() = true;
    HeroDrawlots& screen = *HeroDrawlots::Instance();
    screen.Set(WeaponItems({"LSword_Iron"}), 1.0, eServerSave::a3_Weapon, 2, 20);
    screen.Pass_ItemAnim();
    // Reaching -1 puts the test inside the continued draw, where the mode change has to happen.
    // The two frames after it keep the change away from the very start of the draw.
    ASSERT_TRUE(AnswerUntil([&] { return screen.iStop == -1; }));
    stepFrames(2);
    driver->m_eGameMode = eGameMode::TimeAttak;
    // The limit of 600 frames replaces the default 5000, so a draw that got stuck on the mode
    // change fails sooner.
    ASSERT_TRUE(AnswerUntil([&] { return screen.iStop == 0; }, 600));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Sent(), (std::vector<int>{1, 3, 6}));
}

TEST_F(ShopScreensTest, AContinuedDrawThatCannotPayReturnsToAClosableState)
{
    LoadShopTables(Weapons());
    ShopAccount(20.0);
    MyValue::ContinueDrawing() = true;
    HeroDrawlots& screen = *HeroDrawlots::Instance();
    screen.Set(WeaponItems({"LSword_Iron"}), 1.0, eServerSave::a3_Weapon, 2, 20);
    // The screen opened while the price could be paid, so only a check of the live account at the
    // moment of buying can notice that the diamonds are gone.
    Live().Common->Money_Gem = 0.0;  // spent elsewhere after the screen opened
    screen.Pass_ItemAnim();
    stepSeconds(1.5);
    // The offer was shown, so the toggle stays on and the rebuy check finds no diamonds.
    EXPECT_EQ(screen.iStop, 2);
    EXPECT_FALSE(MyValue::ContinueDrawing());
    screen.OnClick_Close();
    EXPECT_FALSE(screen.gameObject().activeSelf());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ShopScreensTest, TheHeroRevealShowsTheBestHerosModelAndGlow)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    // The reveal loads its model by path, so every hero in the table gets a template, whichever
    // one is chosen.
    for (const PlayerData& row : Table_Player::Instance()->list_PlayerData) {
        world().resources().addTemplate("PC/Prefaps/" + row.Prefap, [](engine::SceneObject& model) {
            model.world().createObject("Body", &model);
        });
    }
    HeroDrawlots& screen = *HeroDrawlots::Instance();
    std::vector<ObtainItem> heroes;
    // Hero4 appears once, in sixth place, and Hero5 has a higher number. The screen must therefore
    // compare the heroes; taking the first, the last or the highest number would give another one.
    for (int id : {1, 2, 3, 5, 1, 4, 2, 3, 5, 1}) {
        heroes.push_back({eItem::Hero, "Hero" + std::to_string(id), 1.0});
    }
    screen.Set(heroes, 500.0, eServerSave::a2_PC, 1, 10);
    stepSeconds(6.0);
    EXPECT_EQ(screen.iStop, 2);
    ASSERT_NE(screen.OpenHero, nullptr);
    EXPECT_EQ(screen.OpenHero->Job, 4);
    const engine::Color glow = screen.Sprite_beloweffect->color();
    // Colour parts run from 0 to 1. Multiplied by 255 they can be compared with whole colour
    // steps, within half a step.
    EXPECT_NEAR(glow.r * 255.0f, 222.0f, 0.5f);
    EXPECT_NEAR(glow.g * 255.0f, 255.0f, 0.5f);
    EXPECT_NEAR(glow.b * 255.0f, 73.0f, 0.5f);
    // Ten heroes were drawn, but only one model enters, so the sound plays once.
    EXPECT_EQ(Sounds("HeroEnter"), 1);
    ASSERT_NE(screen.actorObject.get(), nullptr);
    EXPECT_FLOAT_EQ(screen.actorObject->transform().localScale().x, 360.0f);
    EXPECT_FLOAT_EQ(screen.actorObject->transform().localPosition().y, 0.0f);
    EXPECT_EQ(screen.actorObject->layer(), HeroDrawlots::ModelLayer);
}

TEST_F(ShopScreensTest, ModelPlacementByHero)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    PlayerData& row = Table_Player::Instance()->list_PlayerData[1];
    struct Case {
        const char* prefap;
        float scale;
        int player;
        float wantY, wantScale;
    } cases[] = {{"Zamiel", 1.0f, 2, -100.0f, 360.0f}, {"Tall", 3.1f, 2, 0.0f, 396.0f}, {"Small", 1.0f, 24, 0.0f, 144.0f}};
    HeroDrawlots& screen = *HeroDrawlots::Instance();
    for (const Case& c : cases) {
        // The item below carries the same text as the row's Prefap, so the row has to be changed
        // before Set. All three fields are written in each round, so nothing is left over from the
        // previous case.
        row.Prefap = c.prefap;
        row.Scale = c.scale;
        row.Player = c.player;
        world().resources().addTemplate(std::string("PC/Prefaps/") + c.prefap, [](engine::SceneObject&) {});
        screen.Set({{eItem::Hero, c.prefap, 1.0}}, 0.0, eServerSave::None, 0, 0);
        screen.Pass_HeroAnim();
        stepSeconds(2.5);
        EXPECT_EQ(screen.iStop, 2) << c.prefap;
        ASSERT_NE(screen.actorObject.get(), nullptr) << c.prefap;
        EXPECT_FLOAT_EQ(screen.actorObject->transform().localPosition().y, c.wantY) << c.prefap;
        EXPECT_FLOAT_EQ(screen.actorObject->transform().localPosition().z, -200.0f) << c.prefap;
        EXPECT_FLOAT_EQ(screen.actorObject->transform().localScale().x, c.wantScale) << c.prefap;
        EXPECT_FALSE(screen.OfferShown());
        screen.OnClick_Close();
        EXPECT_FALSE(screen.gameObject().activeSelf()) << "the hero store's single hero closes once shown";
    }
}

TEST_F(ShopScreensTest, MemoryDrawSpendsAKeyShowsThePrizeAfterTheSaveThenToasts)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    // One key pays for one card, so the second tap further down meets an empty count.
    Live().Common->EventKey2 = 1.0;
    DrawofMemoryUI& screen = *DrawofMemoryUI::Instance();
    screen.Set();
    EXPECT_EQ(screen.label_remnantTicket->text(), "1");
    ASSERT_TRUE(ui.tap(PathOf(screen.gameObject()) + "/Cards/Card7"));
    EXPECT_DOUBLE_EQ(Live().Common->EventKey2, 0.0);
    // The tap's own frame may already carry the back-end's answer, so the state in between is not
    // checked; the prize shows once the spent key has been saved.
    ASSERT_TRUE(AnswerUntil([&] { return screen.m_DrawofMemoryOpen->gameObject().activeSelf(); }));
    EXPECT_FALSE(LastSaved(static_cast<int>(eServerSave::a1_Common)).is_null());
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(screen.label_remnantTicket->text(), "0");
    ASSERT_TRUE(ui.tap(PathOf(screen.gameObject()) + "/Open/Button_Close"));
    EXPECT_FALSE(screen.m_DrawofMemoryOpen->gameObject().activeSelf());
    // The same card is tapped again with no key left: the toast appears and the count stays at
    // zero instead of going negative.
    ASSERT_TRUE(ui.tap(PathOf(screen.gameObject()) + "/Cards/Card7"));
    EXPECT_EQ(Toast(), DrawofMemoryUI::NoKeyText);
    EXPECT_DOUBLE_EQ(Live().Common->EventKey2, 0.0);
    DrawofMemoryOpen& popup = *screen.m_DrawofMemoryOpen;
    popup.Set({eItem::Diamond, "", 500.0});
    EXPECT_EQ(popup.label_amount->text(), "500");
    // A chest shows no number although its amount is 1. The same popup has just shown 500, so the
    // old text must be cleared as well.
    popup.Set({eItem::GoldChestSmall, "", 1.0});
    EXPECT_EQ(popup.label_amount->text(), "");
}

TEST_F(ShopScreensTest, EachMemoryPrizeComesOneTimeInTwelve)
{
    LoadShopTables(Weapons());
    ShopAccount(0.0);
    DrawofMemoryUI& screen = *DrawofMemoryUI::Instance();
    std::map<int, int> seen;  // prize order -> times under card 1
    constexpr int kRuns = 6000;
    for (int i = 0; i < kRuns; ++i) {
        // Deals the prizes anew without spending a key, so it can be repeated thousands of times.
        screen.Set_UI();
        const auto prizes = DrawofMemoryUI::Prizes();
        for (std::size_t p = 0; p < prizes.size(); ++p) {
            // Stops at the first equal prize, so each run is counted once even when the list holds
            // the same prize twice.
            if (prizes[p].item == screen.list_item[0].item && prizes[p].amount == screen.list_item[0].amount) {
                ++seen[static_cast<int>(p)];
                break;
            }
        }
    }
    // Identical prizes (the chests) count under their first order.
    EXPECT_NEAR(seen[0] / static_cast<double>(kRuns), 1.0 / 12, 0.015);
    EXPECT_NEAR(seen[5] / static_cast<double>(kRuns), 1.0 / 12, 0.015);
    EXPECT_NEAR(seen[8] / static_cast<double>(kRuns), 2.0 / 12, 0.02);
}

}  // namespace
