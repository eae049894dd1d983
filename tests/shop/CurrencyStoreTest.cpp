// The shop page's currency tab against the embedded back-end and the local store.

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "account/SC_Shop.h"
#include "data/Table_Localization.h"
#include "data/Table_MonsterLeveling.h"
#include "data/Table_Shop.h"
#include "engine/ui/UiRoot.h"
#include "framework/VoUtil.h"
#include "services/Services.h"
#include "services/Store.h"
#include "shop/Menu_Shop.h"
#include "shop/ShopPurchase.h"
#include "shop/Shop_Money.h"

namespace {

using engine::DateTime;

// Drives the shop page's currency tab as a player would. SetUp logs in, puts up the advert and
// purchase components and clones the page; each test then writes account or table values, opens
// the tab through Tab(), presses a card or button and reads back balances, labels and toasts.
// Values are written before Tab() because opening the tab is what draws them. Adverts are held in
// a list, so a test decides itself when a reward runs.
class CurrencyStoreTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        LogInAndDownload("install-secret-currency-0001");
        adverts = &world().createObject("Adverts").addComponent<screentest::HeldAdverts>();
        world().createObject("Purchases").addComponent<ShopPurchase>();
        // The store needs time to initialize after its component is added; the assertion below
        // stops a test from buying before it is ready.
        Settle(30);
        ASSERT_TRUE(services::Services::current().store().isInitialized());
        engine::SceneObject& root = world().createObject("UI");
        root.addComponent<engine::ui::UiRoot>().setDesignHeight(1280);
        page = VoUtil::Get_Clone<Menu_Shop>(Menu_Shop::TemplatePath, &root.transform());
        ASSERT_NE(page, nullptr);
    }

    Shop_Money& Tab()
    {
        page->OnClick_Tab_Money();
        return *Shop_Money::Instance();
    }
    // Looks the card up by its table ID, since the list position need not match it. Tab() must
    // have run first, because the cards are read from the open tab. An unknown ID throws, as a
    // reference cannot stand for "none".
    static Shop_Money_Card& DiaCard(int id)
    {
        for (const auto& card : Shop_Money::Instance()->list_DiaCard) {
            if (card->m_ShopTableData->ID == id) {
                return *card;
            }
        }
        throw std::logic_error("no such card");
    }
    SC_Shop& Shop() { return *Account().Shop; }
    static std::string Text(const engine::Ref<engine::ui::Label>& label) { return label ? label->text() : "?"; }
    static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeSelf(); }

    Menu_Shop* page = nullptr;
    screentest::HeldAdverts* adverts = nullptr;
};

TEST_F(CurrencyStoreTest, AFirstPurchaseShowsItsBonusAndAddsItToTheTotal)
{
    // The table hands out const rows, so the cast is what lets the test fix its own figures. It
    // has to happen before Tab(), which builds the badge text from them.
    ShopTableData& six = const_cast<ShopTableData&>(*Table_Shop::Instance()->Get_ShopData(6));
    six.Quantity = 100;
    six.Bonus = 10;
    six.FirstBuyBonus = 100;
    Tab();
    Shop_Money_Card& card = DiaCard(6);
    EXPECT_EQ(Text(card.label_firstbuy), "첫구매\n+100");
    EXPECT_FALSE(Shown(card.go_event));
    card.OnClick_Buy();
    // The purchase finishes over several steps. The cap of 200 turns a purchase that never ends
    // into a failed check instead of a hang.
    for (int i = 0; i < 200 && ShopPurchase::Busy(); ++i) {
        Settle(1);
    }
    ASSERT_FALSE(popup->shown.empty());
    EXPECT_EQ(popup->shown.back()[0].ItemType, eItem::Diamond);
    // Quantity 100, bonus 10 and first-purchase bonus 100 give 210, and the running total counts
    // the bonuses too.
    EXPECT_EQ(popup->shown.back()[0].Amount, 210);
    EXPECT_EQ(Shop().AccumulationDiamond, 210);
    EXPECT_TRUE(Shown(card.go_event)) << "the bonus ribbon in place of the first-purchase badge";
    EXPECT_FALSE(card.label_firstbuy->transform().parent()->gameObject().activeSelf());
}

TEST_F(CurrencyStoreTest, ThePurchaseTotalPaysAFifthOfEachThresholdAndRepeatsAtTheLast)
{
    // The first threshold is 2000: claiming takes it off the total (7000 - 2000 = 5000), pays a
    // fifth of it (400) and moves on to step 1, whose threshold is 5000. A total equal to the
    // threshold can therefore be claimed again.
    Shop().AccumulationDiamond = 7000;
    Shop_Money& tab = Tab();
    EXPECT_EQ(Text(tab.label_accumulationdia), "7000/2000");
    EXPECT_EQ(tab.sprite_accumulationdiabtn->spriteName(), "ch_hero_button02_on");
    const double gems = Common().Money_Gem;
    tab.OnClick_GetAccumulationDiamond();
    EXPECT_EQ(Shop().AccumulationDiamond, 5000);
    EXPECT_EQ(Shop().AccumulationDiamondStep, 1);
    EXPECT_EQ(Common().Money_Gem - gems, 400);
    tab.Set_DiaStore();
    EXPECT_EQ(tab.sprite_accumulationdiabtn->spriteName(), "ch_hero_button02_on") << "5000 of 5000";

    // Step 6 is the last, so it repeats instead of advancing. Each claim takes 50000 and pays
    // 10000: two claims bring 120000 down to 20000 and pay 20000, and the third finds too little
    // left.
    Shop().AccumulationDiamondStep = 6;
    Shop().AccumulationDiamond = 120000;
    const double before = Common().Money_Gem;
    tab.OnClick_GetAccumulationDiamond();
    tab.OnClick_GetAccumulationDiamond();
    EXPECT_EQ(Common().Money_Gem - before, 20000);
    EXPECT_EQ(Shop().AccumulationDiamond, 20000);
    EXPECT_EQ(Shop().AccumulationDiamondStep, 6);
    tab.OnClick_GetAccumulationDiamond();
    EXPECT_EQ(Shop().AccumulationDiamond, 20000) << "below the threshold nothing is paid";
}

TEST_F(CurrencyStoreTest, TheAdvertPackIsInertDuringItsCountdownAndItsBadgeShowsOnTheFirstFrameAfter)
{
    // The server clock is set by hand so the countdown has an exact length, 10:20:00 less
    // 10:00:00.
    ServerInfo::ServerTime() = DateTime(2025, 1, 8, 10, 0, 0);
    Shop().DiaADTime = DateTime(2025, 1, 8, 10, 20, 0);
    Tab();
    Shop_Money_Card& card = DiaCard(5);
    EXPECT_TRUE(Shown(card.go_time));
    EXPECT_EQ(Text(card.label_time), "20:00");
    card.OnClick_AD();
    EXPECT_TRUE(adverts->shown.empty());
    // With 100 ms left, one frame of about 17 ms stays inside the countdown; six more bring the
    // sum to about 117 ms and pass its end. The badge must change by itself, without the tab being
    // opened again.
    ServerInfo::ServerTime() = DateTime(2025, 1, 8, 10, 19, 59, 900);
    stepFrames(1);
    EXPECT_FALSE(Shown(card.go_noti));
    stepFrames(6);  // 0.1 s later the advert time has passed
    EXPECT_TRUE(Shown(card.go_noti));
    EXPECT_FALSE(Shown(card.go_time));

    const double gems = Common().Money_Gem;
    card.OnClick_AD();
    ASSERT_EQ(adverts->shown.size(), 1u);
    // Runs the held reward, as a watched advert would. Nothing is paid for the press alone.
    adverts->shown[0]();
    const ShopTableData& row = *card.m_ShopTableData;
    EXPECT_EQ(Common().Money_Gem - gems, row.Quantity + row.Bonus);
    EXPECT_GT(Shop().DiaADTime, ServerInfo::ServerTime().AddMinutes(29));
}

TEST_F(CurrencyStoreTest, GoldPacksReadTheKillGoldOfTheFurthestRoadAndCostDiamonds)
{
    const auto& levels = Table_MonsterLeveling::Instance()->Get_list_LevelingData();
    struct Case {
        int stage, chapter, repeat;
        std::size_t row;
    };
    // Progress is changed between two openings of the same tab, so the second case also shows that
    // the gold figure is read afresh each time and not kept from the first opening.
    for (const Case c : {Case{1, 1, 1, 1}, Case{3, 2, 1, 48}}) {
        Common().Stage = c.stage;
        Common().MaxChapter = c.chapter;
        Common().MaxRepeat = c.repeat;
        Shop_Money& tab = Tab();
        ASSERT_FALSE(tab.list_GoldCard.empty());
        EXPECT_EQ(tab.list_GoldCard[1]->DropGold, levels[c.row].DropGold) << c.row;
    }
    Shop_Money& tab = Tab();
    Shop_Money_Card& paid = *tab.list_GoldCard[1];
    // One diamond short is the nearest refusal: the gold must stay as it was. With the exact price
    // the purchase goes through and leaves 0.
    Common().Money_Gem = paid.m_ShopTableData->BuyDiamond - 1;
    const double gold = Common().Money_Gold;
    paid.OnClick_Buy();
    EXPECT_EQ(Common().Money_Gold, gold);
    EXPECT_EQ(Toast(), Table_Localization::GetStringOrMissing("LackDiamond"));

    Common().Money_Gem = paid.m_ShopTableData->BuyDiamond;
    paid.OnClick_Buy();
    // DropGold still comes from the last case above, row 48, as the progress was not changed
    // since.
    const double bought = paid.DropGold * paid.m_ShopTableData->Quantity;
    EXPECT_EQ(Common().Money_Gold - gold, bought);
    EXPECT_EQ(Common().Money_Gem, 0);
    // The coin flight counts the label up from the old balance and ends on the balance.
    EXPECT_TRUE(tab.bStop);
    EXPECT_EQ(Text(tab.label_Gold), VoUtil::GetStringNum(gold, true));
    // At most 1200 frames are given to the flight, so a label that never finishes fails the check
    // below.
    for (int i = 0; i < 1200 && tab.bStop; ++i) {
        stepFrames(1);
    }
    EXPECT_FALSE(tab.bStop);
    EXPECT_EQ(Text(tab.label_Gold), VoUtil::GetStringNum(Common().Money_Gold, true));
}

}  // namespace
