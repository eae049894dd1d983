// Box and chest opening: the quick-open counts and open-all, the draws and their stones, the four
// saves in order behind the network-wait overlay, the result screens, the chest selector and chests.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "account/NetworkWait.h"
#include "account/SC_InventoryData.h"
#include "data/ItemData.h"
#include "engine/input/InputSystem.h"
#include "framework/DontTouch.h"
#include "growth/HeroDrawlotsBase.h"
#include "growth/InvenUsePopup.h"
#include "growth/ObtainPopup.h"
#include "growth/WeaponCard.h"

namespace {

using growthtest::GrowthTest;

// Takes the place of the draw result screen and records what it is given, so a test can check the
// cards, the stones and whether the screen was called at all.
class ResultStandIn : public HeroDrawlotsBase {
public:
    std::vector<ObtainItem> shown;
    // Starts at a value that no draw pays out, so it can't be mistaken for a result of zero
    // stones.
    double stones = -1.0;
    int calls = 0;
    void Set(const std::vector<ObtainItem>& list, double stone, eServerSave, int, int) override
    {
        shown = list;
        stones = stone;
        ++calls;
    }
};

// Builds a table row with just the fields these tests need. What the bounds mean depends on the
// kind: for hero boxes they are the class to draw from, for gold chests the gold that one chest
// can give.
ItemData Row(eItem kind, int min, int max)
{
    ItemData row;
    row.ItemType = kind;
    row.ItemMin = min;
    row.ItemMax = max;
    return row;
}

class BoxOpeningTest : public GrowthTest {
protected:
    void SetUp() override
    {
        LoadGrowthTables();
        SC_UserInfo& account = GrowthAccount(0.0);
        // Just two weapons are owned, so the tests can count drawn copies by adding up their
        // amounts.
        account.Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
        account.Weapons->TryAdd("LSword_Iron", SC_Equipment{"LSword_Iron", 1, 100, 0.0, false});
        account.Weapons->TryAdd("Bow_Wooden", SC_Equipment{"Bow_Wooden", 1, 100, 0.0, false});
        account.Inventory = std::make_shared<SC_Inventory>();
        if (!account.Missions) {
            account.Missions = std::make_shared<SC_Mission>();
        }
        // Created before any popup opens, so it is there when a draw has a result to show.
        result = &world().createObject("Result").addComponent<ResultStandIn>();
        stepFrames();
    }
    // Opens the popup for the given number of boxes and notes its path, which the tests put in
    // front of the button names they tap. The popup is handed the addresses of entry and row: it
    // lowers entry.count itself, and each test keeps its row in a local that lives through the
    // taps.
    InvenUsePopup& Open(const ItemData& row, std::uint64_t count)
    {
        entry.count = count;
        InvenUsePopup& popup = *InvenUsePopup::Instance();
        popup.OpenInvenUsePopup(&entry, &row, nullptr);
        stepFrames();
        path = PathOf(popup.gameObject());
        return popup;
    }
    SC_Equipment& Weapon(const std::string& id) { return *ServerInfo::Instance()->m_UserInfo->Weapons->Find(id); }
    SC_Common& Common() { return *ServerInfo::Instance()->m_UserInfo->Common; }
    // The overlay may not exist yet, so the instance is tested before its object is asked for.
    bool WaitShown() { return NetworkWait::Instance() != nullptr && NetworkWait::Instance()->gameObject().activeSelf(); }
    SC_InventoryData entry;
    ResultStandIn* result = nullptr;
    std::string path;
};

TEST_F(BoxOpeningTest, AHeroBoxOffersOneFiveAndTenAndOpenAllOpensWhatIsHeld)
{
    const ItemData row = Row(eItem::HeroBox_1, 1, 1);
    InvenUsePopup& popup = Open(row, 7);
    // Seven boxes cover the buttons for 1 and 5 but not the one for 10, so the third shows the off
    // sprite.
    EXPECT_EQ(popup.lable1->text(), "1");
    EXPECT_EQ(popup.lable2->text(), "5");
    EXPECT_EQ(popup.lable3->text(), "10");
    EXPECT_EQ(popup.sprite2->spriteName(), InvenUsePopup::ButtonOn);
    EXPECT_EQ(popup.sprite3->spriteName(), InvenUsePopup::ButtonOff);
    EXPECT_TRUE(popup.goOpenBox->activeSelf());
    EXPECT_FALSE(popup.goMinMax->activeSelf());
    // The tap still lands on the button, so it returns true, but the count stays at 7.
    ASSERT_TRUE(ui.tap(path + "/OpenBox/Button_3"));  // disabled
    EXPECT_EQ(entry.count, 7u);
    ASSERT_TRUE(ui.tap(path + "/OpenBox/Button_All"));
    EXPECT_EQ(entry.count, 0u);
    EXPECT_EQ(popup.selectCount, 7);
    // The draw spreads the cards over the heroes at random, so only their sum is certain.
    double cards = 0.0;
    for (const SC_PC& pc : *ServerInfo::Instance()->m_UserInfo->PC) {
        cards += pc.Amount;
    }
    EXPECT_EQ(cards, 7.0);  // heroes 1 and 5 are the class-1 heroes
    EXPECT_DOUBLE_EQ(popup.StoneAmount, 7 * 50.0);
}

TEST_F(BoxOpeningTest, OpenAllOfFortyWeaponBoxesOpensSixteenAndShowsTheObtainedPopup)
{
    const ItemData row = Row(eItem::WeaponBox_C, 1, 1);
    InvenUsePopup& popup = Open(row, 40);
    ASSERT_TRUE(ui.tap(path + "/OpenBox/Button_All"));
    // One open-all takes at most sixteen boxes: 40 - 16 leaves 24. The seven hero boxes above lie
    // under that limit and are all opened.
    EXPECT_EQ(entry.count, 24u);
    EXPECT_EQ(Weapon("LSword_Iron").Amount + Weapon("Bow_Wooden").Amount, 16.0);
    // Each copy pays half the pure cost at level 1 of base 10.
    EXPECT_DOUBLE_EQ(popup.StoneAmount, 16 * 0.5 * WeaponCard::Get_NeedSymbolStone(1, 10, true));
    EXPECT_DOUBLE_EQ(Common().Money_WeaponStone, popup.StoneAmount);
    // The boxes and stones are already booked when the overlay appears; it stays up until the
    // saves have been answered.
    EXPECT_TRUE(WaitShown());
    AnswerFrames(60);
    // The order matters as well as the set: these four saves have to go out in exactly this
    // sequence.
    EXPECT_EQ(Sent(), (std::vector<int>{8, 1, 3, 6}));
    EXPECT_FALSE(WaitShown());
    ASSERT_NE(ObtainPopup::Instance(), nullptr);
    EXPECT_TRUE(ObtainPopup::Instance()->gameObject().activeSelf());
    // These sixteen cards go to the obtained popup, so the draw result screen must not be called
    // too.
    EXPECT_EQ(result->calls, 0);
}

TEST_F(BoxOpeningTest, TenBoxesShowTheDrawResultScreenWithTenCards)
{
    const ItemData row = Row(eItem::WeaponBox_C, 1, 1);
    Open(row, 12);
    // For this weapon box the second button opens ten, where the hero box offers five: 12 - 10
    // leaves 2.
    ASSERT_TRUE(ui.tap(path + "/OpenBox/Button_2"));
    EXPECT_EQ(entry.count, 2u);
    EXPECT_EQ(result->calls, 0);  // not before the saves
    AnswerFrames(60);
    ASSERT_EQ(result->calls, 1);
    EXPECT_EQ(result->shown.size(), 10u);
    EXPECT_DOUBLE_EQ(result->stones, 10 * 0.5 * WeaponCard::Get_NeedSymbolStone(1, 10, true));
    EXPECT_EQ(Sent(), (std::vector<int>{8, 1, 3, 6}));
}

TEST_F(BoxOpeningTest, ABoxWithAnEmptyPoolGivesTheBoxesBack)
{
    // No weapon matches a row with 7 as both bounds, so there is nothing to draw.
    const ItemData row = Row(eItem::WeaponBox_R, 7, 7);
    Open(row, 3);
    ASSERT_TRUE(ui.tap(path + "/OpenBox/Button_1"));
    // The count is back at 3, and the touch blocker must not stay active, or the player could tap
    // nothing more. No save goes out, because nothing has changed.
    EXPECT_EQ(entry.count, 3u);
    EXPECT_FALSE(DontTouch::Instance() != nullptr && DontTouch::Instance()->gameObject().activeSelf());
    AnswerFrames(60);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(result->calls, 0);
}

TEST_F(BoxOpeningTest, TheChestSelectorStaysBetweenOneAndTheCountAndChestsGrantInOneRow)
{
    const ItemData row = Row(eItem::GoldChestSmall, 100, 200);
    InvenUsePopup& popup = Open(row, 3);
    EXPECT_TRUE(popup.goMinMax->activeSelf());
    EXPECT_FALSE(popup.goOpenBox->activeSelf());
    // The selector starts at the full count of 3, so Add has no room and leaves it there. After
    // Min it stands at 1, and Sub must not take it to 0.
    EXPECT_EQ(popup.labelOpenCount->text(), "3");
    ASSERT_TRUE(ui.tap(path + "/MinMax/Button_Add"));
    EXPECT_EQ(popup.ulCount, 3u);
    ASSERT_TRUE(ui.tap(path + "/MinMax/Button_Min"));
    ASSERT_TRUE(ui.tap(path + "/MinMax/Button_Sub"));
    EXPECT_EQ(popup.labelOpenCount->text(), "1");
    ASSERT_TRUE(ui.tap(path + "/MinMax/Button_Max"));
    EXPECT_EQ(popup.ulCount, 3u);
    ASSERT_TRUE(ui.tap(path + "/MinMax/Button_Open"));
    EXPECT_EQ(entry.count, 0u);
    // Three chests of 100 to 200 gold each give between 300 and 600 in total. The amount is
    // random, so only these limits are checked.
    EXPECT_GE(Common().Money_Gold, 300.0);
    EXPECT_LE(Common().Money_Gold, 600.0);
    ASSERT_NE(ObtainPopup::Instance(), nullptr);
    EXPECT_TRUE(ObtainPopup::Instance()->gameObject().activeSelf());
    // Opening the chests also closes the popup they were opened from, which leaves the obtained
    // popup as the one the back key reaches.
    EXPECT_FALSE(popup.gameObject().activeSelf());
    // The back key closes the obtained popup the opening left on top.
    world().system<engine::InputSystem>().injectBackKeyPress();
    stepFrames();
    EXPECT_FALSE(ObtainPopup::Instance()->gameObject().activeSelf());
}

}  // namespace
