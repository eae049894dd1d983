// The shop page's item tab against the embedded back-end.

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "account/SC_Shop.h"
#include "data/Table_Localization.h"
#include "data/VoUtil_Data.h"
#include "engine/ui/UiRoot.h"
#include "framework/VoUtil.h"
#include "shop/Menu_Shop.h"
#include "shop/Shop_Item.h"
#include "shop/Shop_ItemPrices.h"

namespace {

using engine::DateTime;

// Drives the shop page's item tab: a test writes purchase counts, balances or times to the
// account, opens the tab through Tab(), buys by card number and reads the labels, toasts and
// balances that result. The OnClick_Buy methods count cards from 1, while the card arrays and
// price tables count from 0, so card 3 is read at index 2. The midnight test instead lets frames
// pass and checks that the open tab renews itself.
class ItemStoreTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        LogInAndDownload("install-secret-itemstore-0001");
        engine::SceneObject& root = world().createObject("UI");
        root.addComponent<engine::ui::UiRoot>().setDesignHeight(1280);
        page = VoUtil::Get_Clone<Menu_Shop>(Menu_Shop::TemplatePath, &root.transform());
        ASSERT_NE(page, nullptr);
    }

    Shop_Item& Tab()
    {
        page->OnClick_Tab_Item();
        return *Shop_Item::Instance();
    }
    SC_Shop& Shop() { return *Account().Shop; }
    static std::string Text(const engine::Ref<engine::ui::Label>& label) { return label ? label->text() : "?"; }

    Menu_Shop* page = nullptr;
};

TEST_F(ItemStoreTest, AVoltCardsPriceDoublesWithEachPurchase)
{
    // Four earlier purchases have doubled a base of 1000 to 16000. Buying once more leaves 50000 -
    // 16000 = 34000 and raises the price to 32000.
    Shop().VoltBuy3 = 4;
    Common().Money_Volt = 50000;
    Shop_Item& tab = Tab();
    EXPECT_EQ(Text(tab.arr_Shop_Item_VoltStoreCard[2].label_price), VoUtil::GetStringNum(16000, true));
    const int tickets = Common().list_Drawlots[2].DrawlotsTicket;
    tab.OnClick_BuyVolt(3);
    EXPECT_EQ(Common().Money_Volt, 34000);
    EXPECT_EQ(Common().list_Drawlots[2].DrawlotsTicket - tickets, Shop_ItemPrices::VoltTickets[2]);
    EXPECT_EQ(Text(tab.arr_Shop_Item_VoltStoreCard[2].label_price), VoUtil::GetStringNum(32000, true));
    // One below the new price: the purchase is refused, and the count stays at 5, so a refusal
    // does not raise the price.
    Common().Money_Volt = 31999;
    tab.OnClick_BuyVolt(3);
    EXPECT_EQ(Toast(), Shop_Item::LackVolt);
    EXPECT_EQ(Shop().VoltBuy3, 5);
}

TEST_F(ItemStoreTest, ADiamondCardSellsTenADayAndTellsAShortageFirst)
{
    // One purchase below the daily ten, so the first press reaches the limit and the second meets
    // it with enough diamonds still in hand.
    Shop().DiaBuy4 = 9;
    Common().Money_Gem = 1000;
    Shop_Item& tab = Tab();
    EXPECT_EQ(Text(tab.arr_Shop_Item_DiamondStoreCard[3].label_info), "9/10");
    tab.OnClick_BuyDiamond(4);
    EXPECT_EQ(Common().Money_Gem, 1000 - Shop_ItemPrices::Diamond[3]);
    EXPECT_EQ(Text(tab.arr_Shop_Item_DiamondStoreCard[3].label_info), "10/10");
    EXPECT_EQ(Toast(), VoUtil::Get_eItemName(eItem::WeaponStoneLarge) + "를 구매했습니다.");
    tab.OnClick_BuyDiamond(4);
    EXPECT_EQ(Toast(), Shop_Item::DailyLimit);
    EXPECT_EQ(Common().Money_Gem, 1000 - Shop_ItemPrices::Diamond[3]);
    // Now both reasons to refuse hold at once, the limit and the shortage. The toast names the
    // shortage, which fixes the order of the two checks.
    Common().Money_Gem = 1;
    tab.OnClick_BuyDiamond(4);
    EXPECT_EQ(Toast(), Table_Localization::GetStringOrMissing("LackDiamond"));
    EXPECT_EQ(Shop().DiaBuy4, 10);
}

TEST_F(ItemStoreTest, ABuffShowsItsTimeAndADayAfterOneMorePurchase)
{
    // The buff time is kept in milliseconds: 86399 seconds, one short of a full day, the longest
    // time that still shows as a clock. Another purchase takes it past 24 hours, and the label
    // changes to whole days.
    Shop().BuffTime2 = ((23 * 60 + 59) * 60 + 59) * 1000.0;
    Common().Money_Gem = 500;
    Shop_Item& tab = Tab();
    EXPECT_EQ(Text(tab.arr_Shop_Item_BuffStoreCard[1].label_info), "23:59:59");
    tab.OnClick_BuyBuff(2);
    EXPECT_EQ(Text(tab.arr_Shop_Item_BuffStoreCard[1].label_info), "1일");
    EXPECT_EQ(Common().Money_Gem, 500 - Shop_ItemPrices::Buff[1]);
}

TEST_F(ItemStoreTest, AtMidnightTheOpenTabChangesTheHeroesAndClearsTheDayCounts)
{
    // One second before the hero store's renewal, which is due at midnight.
    ServerInfo::ServerTime() = DateTime(2025, 1, 8, 23, 59, 59);
    Shop().HeroStore_RemainTime = DateTime(2025, 1, 9);
    Shop().BuyHero1 = Shop().BuyHero2 = true;
    Shop().DiaBuy1 = 10;
    Shop_Item& tab = Tab();
    EXPECT_TRUE(tab.arr_Shop_Item_HeroStoreCard[0].go_gray->activeSelf());
    // After one frame about 0.98 s remain, and the label drops the fraction. Sixty more frames
    // then carry the clock past midnight.
    stepFrames(1);
    EXPECT_EQ(Text(tab.label_time), "새 영웅 갱신 00:00:00");
    stepFrames(60);
    EXPECT_FALSE(Shop().BuyHero1);
    EXPECT_FALSE(tab.arr_Shop_Item_HeroStoreCard[0].go_gray->activeSelf());
    EXPECT_EQ(Text(tab.arr_Shop_Item_DiamondStoreCard[0].label_info), "0/10");
    // The renewal time moves on by one day, so the next frame does not renew the store again.
    EXPECT_EQ(Shop().HeroStore_RemainTime, DateTime(2025, 1, 10));
}

}  // namespace
