// Boxes opened from the inventory show their draws on the shop's draw result screen.

#include <gtest/gtest.h>

#include "ShopTestSupport.h"
#include "account/SC_Inventory.h"
#include "account/SC_InventoryData.h"
#include "data/ItemData.h"
#include "data/Table_PcWeapon.h"
#include "growth/InvenUsePopup.h"
#include "shop/DrawlotsHeroCard.h"
#include "shop/HeroDrawlots.h"

namespace {

using shoptest::ShopTest;

// Opens ten weapon boxes through the inventory's use popup and follows their draws to the result
// screen: the tap spends the stack at once, the screen comes up only as the saves are answered,
// and the cards are read once it has come to rest.
TEST_F(ShopTest, TenWeaponBoxesFromTheInventoryShowTheirDrawsOnTheResultScreen)
{
    LoadShopTables(Weapons());
    SC_UserInfo& account = ShopAccount(0.0);
    account.Inventory = std::make_shared<SC_Inventory>();
    stepFrames();
    ItemData row;
    row.ItemType = eItem::WeaponBox_C;
    row.ItemMin = 1;  // grade F: only LSword_Iron
    row.ItemMax = 1;
    SC_InventoryData entry;
    // The whole stack goes in one tap, so the entry must read 0 straight after it and the screen
    // must later report iCount 10.
    entry.count = 10;
    InvenUsePopup& popup = *InvenUsePopup::Instance();
    popup.OpenInvenUsePopup(&entry, &row, nullptr);
    stepFrames();
    ASSERT_TRUE(ui.tap(PathOf(popup.gameObject()) + "/OpenBox/Button_2"));
    EXPECT_EQ(entry.count, 0u);
    EXPECT_EQ(Registered<HeroDrawlots>::get(), nullptr);  // not before the saves
    ASSERT_TRUE(AnswerUntil([] {
        const HeroDrawlots* screen = Registered<HeroDrawlots>::get();
        return screen != nullptr && screen->gameObject().activeSelf();
    }));
    EXPECT_EQ(Sent(), (std::vector<int>{8, 1, 3, 6}));
    HeroDrawlots& screen = *Registered<HeroDrawlots>::get();
    EXPECT_EQ(screen.iCount, 10);
    EXPECT_EQ(screen.Type, 0);
    EXPECT_FALSE(screen.OfferShown());
    EXPECT_DOUBLE_EQ(screen.StoneAmount, popup.StoneAmount);
    // The cards are checked only after iStop reaches 2, because before that they need not have
    // turned yet.
    ASSERT_TRUE(AnswerUntil([&screen] { return screen.iStop == 2; }));
    for (const engine::Ref<DrawlotsHeroCard>& card : screen.Dic_DrawlotsHeroCard[10]) {
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->Turn());
        // Grade F holds a single weapon here, so all ten random draws have one known answer.
        EXPECT_EQ(card->m_PcWeaponData, Table_PcWeapon::Instance()->GetPcWeaponData(ePcWeapon::LSword_Iron));
    }
}

}  // namespace
