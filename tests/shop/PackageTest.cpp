// The package screen against the embedded back-end and the local store, driven by tapping.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScreenTestSupport.h"
#include "account/SC_Shop.h"
#include "data/Table_Shop.h"
#include "framework/ScreenOpener.h"
#include "services/Services.h"
#include "services/Store.h"
#include "shop/PackageUI.h"
#include "shop/ShopPurchase.h"

namespace {

using engine::DateTime;

// Every test here starts logged in, with the store ready and the server clock on a fixed
// Wednesday. Taps go in by scene path, and results are read back from the same screen through
// PackageUI::Instance(), so a test has to call Open() before it uses Card() or BuyCard().
class PackageTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        LogInAndDownload("install-secret-packages-0001");
        world().createObject("Purchases").addComponent<ShopPurchase>();
        // The store needs frames to initialise once ShopPurchase is in the world. If the assertion
        // below fails, gtest skips the test body, so no test taps a buy button against a store
        // that isn't ready.
        Settle(30);
        ASSERT_TRUE(services::Services::current().store().isInitialized());
        ServerInfo::ServerTime() = DateTime(2025, 1, 8, 15, 0, 0);  // a Wednesday
    }

    SC_Shop& Shop() { return *Account().Shop; }
    PackageUI& Open()
    {
        EXPECT_TRUE(ScreenOpener::Open(eScreen::Package)) << "the HUD's button opens the screen";
        return *PackageUI::Instance();
    }
    /// Taps a card's buy button and runs frames until a purchase through the store has ended.
    void BuyCard(int card)
    {
        Tap("PackageUI/Scroll/Grid/Card" + std::to_string(card) + "/Button_Buy");
        // Waits at most 200 frames. A tap that starts no store purchase, such as the free gift or
        // a package paid in diamonds, leaves Busy() false and passes straight through. Running out
        // of frames isn't reported here and shows up in the caller's expectations.
        for (int i = 0; i < 200 && ShopPurchase::Busy(); ++i) {
            Settle(1);
        }
        Settle(5);
    }
    // Card numbers count from 1, like the object names in the scene, while the list counts from 0:
    // Card(3) is list_packagecard[2] and is tapped as "Card3".
    static PackageCard& Card(int n) { return *PackageUI::Instance()->list_packagecard[static_cast<std::size_t>(n - 1)]; }
    static std::string Text(const engine::Ref<engine::ui::Label>& label) { return label ? label->text() : "?"; }
    // A missing object counts as not shown. Only the object's own flag is read, so a hidden parent
    // makes no difference to the answer.
    static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeSelf(); }
};

TEST_F(PackageTest, TheFirstPurchaseGiftOnlyToastsUntilSomethingIsPaidThenClaimsOnce)
{
    PackageUI& screen = Open();
    EXPECT_EQ(Text(Card(1).label_title), "첫 결제 선물 패키지");
    EXPECT_EQ(Text(Card(1).label_price), "무료");
    EXPECT_FALSE(Shown(screen.gos_noti[0]));
    const double stones = Common().Money_WeaponStone;
    // GetFirstInAppPackage is still 0 here, so the tap may only raise the toast. The stone count
    // is taken first so that a grant made by mistake would show.
    BuyCard(1);
    EXPECT_EQ(Toast(), PackageUI::FirstPurchaseToast);
    EXPECT_EQ(Common().Money_WeaponStone, stones);

    BuyCard(2);  // the start package, sold in the store
    EXPECT_EQ(Shop().GetFirstInAppPackage, 1);
    EXPECT_EQ(Shop().PackageLimit2, 1);
    EXPECT_EQ(Text(Card(1).label_price), "받기");
    EXPECT_TRUE(Shown(Card(1).go_noti));
    EXPECT_TRUE(Shown(screen.gos_noti[0]));
    EXPECT_FALSE(Card(2).gameObject().activeSelf()) << "bought up to its limit of 1";
    // The popup must list what Get_Pacakeitems gives for the same table row. The size is asserted
    // before the entries are indexed, and only the first entry's type is compared.
    ASSERT_FALSE(popup->shown.empty());
    const auto listed = PackageUI::Get_Pacakeitems(*Table_Shop::Instance()->Get_ShopData(eItem_Sub::Package_Limit2));
    ASSERT_EQ(popup->shown.back().size(), listed.size());
    EXPECT_EQ(popup->shown.back()[0].ItemType, listed[0].ItemType);

    BuyCard(1);
    // The counter has now gone from 0 (nothing paid) to 1 (claimable) to 2 (claimed). At 2 both
    // the card and the tab's notice go away.
    EXPECT_EQ(Shop().GetFirstInAppPackage, 2);
    EXPECT_EQ(Common().Money_WeaponStone - stones, 1000);
    EXPECT_FALSE(Card(1).gameObject().activeSelf());
    EXPECT_FALSE(Shown(screen.gos_noti[0]));
}

TEST_F(PackageTest, ALimitedPackageCountsItsPurchasesAndGoesAtItsLimit)
{
    const ShopTableData& row = *Table_Shop::Instance()->Get_ShopData(eItem_Sub::Package_Limit3);
    ASSERT_EQ(row.Limit, 3);
    // One of the three allowed purchases is already used, so the first tap must read "2/3" and the
    // second must reach 3 and remove the card.
    Shop().PackageLimit3 = 1;
    Open();
    BuyCard(3);
    EXPECT_EQ(Text(Card(3).label_desc), "2/3");
    BuyCard(3);
    EXPECT_EQ(Shop().PackageLimit3, 3);
    EXPECT_FALSE(Card(3).gameObject().activeSelf());
}

TEST_F(PackageTest, AWeeklyBoughtOnWednesdayCountsDownAndReturnsAsABuyCardOnSunday)
{
    Common().Money_Gem = 5000;
    Open();
    Tap("PackageUI/Tab_Weekly/Off");
    const std::vector<const ShopTableData*> weekly = Table_Shop::Instance()->Get_ShopDataList(eItem::Package_Weekly);
    // Picks the first weekly package priced in diamonds, because that purchase needs no store. Row
    // i is drawn as card i + 1, which leaves 0 free to mean that none was found.
    int card = 0;
    for (std::size_t i = 0; i < weekly.size(); ++i) {
        if (weekly[i]->BuyDiamond > 0) {
            card = static_cast<int>(i) + 1;
            break;
        }
    }
    ASSERT_GT(card, 0);
    const int price = weekly[static_cast<std::size_t>(card - 1)]->BuyDiamond;
    EXPECT_EQ(Text(Card(card).label_price), std::to_string(price));
    BuyCard(card);
    EXPECT_EQ(Common().Money_Gem, 5000 - price);
    EXPECT_TRUE(Card(card).RunUpdate);
    EXPECT_FALSE(Card(card).sprite_btn->gameObject().activeSelf());
    // The countdown text is drawn on a frame. From Wednesday 15:00 to Sunday 00:00 is 3 days 9
    // hours; the clock has moved on slightly since then and the text drops the seconds, hence
    // 08:59.
    stepFrames(1);
    EXPECT_EQ(Text(Card(card).label_remaintime), "3일 08:59");

    // The last second of Saturday must still count down and midnight itself must end it. Between
    // them the two checks fix the boundary to the second.
    ServerInfo::ServerTime() = DateTime(2025, 1, 11, 23, 59, 59);
    stepFrames(2);
    EXPECT_TRUE(Card(card).RunUpdate);
    ServerInfo::ServerTime() = DateTime(2025, 1, 12, 0, 0, 0);
    stepFrames(1);
    EXPECT_FALSE(Card(card).RunUpdate) << "a buy card again without reopening the tab";
    EXPECT_TRUE(Card(card).sprite_btn->gameObject().activeSelf());

    // One diamond short of the price, so a comparison that is off by one would let the purchase
    // through.
    Common().Money_Gem = price - 1;
    const double before = Common().Money_Gem;
    BuyCard(card);
    EXPECT_EQ(Common().Money_Gem, before) << "too few diamonds: nothing at all";
    EXPECT_TRUE(Card(card).sprite_btn->gameObject().activeSelf());
    // Drawn again while short of diamonds: its price, no countdown below zero.
    Tap("PackageUI/Tab_Weekly/On");
    stepFrames(1);
    EXPECT_FALSE(Card(card).RunUpdate);
    EXPECT_EQ(Text(Card(card).label_price), std::to_string(price));
}

TEST_F(PackageTest, TheDetailPopupListsWhatThePurchaseGrants)
{
    Open();
    Tap("PackageUI/Tab_30Days/Off");
    Tap("PackageUI/Scroll/Grid/Card2/Button_Detail");
    PackageDetailPopup& detail = *PackageUI::Instance()->m_PackageDetailPopup;
    EXPECT_EQ(Text(detail.label_title), "다이아몬드 구독");
    const std::string items = Text(detail.label_items);
    EXPECT_NE(items.find("\n-매일 다이아몬드 200개\n-매일 부활권 1개\n※우편으로 지급됩니다."), std::string::npos) << items;
    // The text matched above holds three of the five line breaks, so exactly two more come before
    // it. An extra or missing line would change the count.
    EXPECT_EQ(std::count(items.begin(), items.end(), '\n'), 5);
    Tap("PackageUI/Detail/Button_Close");
    EXPECT_FALSE(detail.gameObject().activeSelf());
}

TEST_F(PackageTest, ATabOfMoreCardsThanTheScreenHoldsScrolls)
{
    Open();
    Settle(2);
    const std::string last = "PackageUI/Scroll/Grid/Card6/Button_Buy";
    EXPECT_TRUE(ui.canTap("PackageUI/Scroll/Grid/Card1/Button_Buy"));
    EXPECT_FALSE(ui.canTap(last)) << "the sixth card stands below the list's clipping";
    // Dragging up by 500 moves the list's content up, and the frames after it let the list come to
    // rest. Card 1 must then be clipped in its turn, which shows that the list moved and did not
    // merely grow.
    ASSERT_TRUE(ui.drag("PackageUI/Scroll/Grid/Card3/Bg", {0.0f, 500.0f}));
    Settle(60);
    EXPECT_TRUE(ui.canTap(last));
    EXPECT_FALSE(ui.canTap("PackageUI/Scroll/Grid/Card1/Button_Buy"));
}

}  // namespace
