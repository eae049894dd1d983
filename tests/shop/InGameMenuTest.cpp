// The in-game menu with its five real pages: a tab brings its own page into the pager's view, and only
// that page's widgets show and take touches; the pages' lists stand above the menu's frame.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "growth/Menu_Hero.h"
#include "shop/Menu_Shop.h"
#include "play/InGameMenu.h"

namespace {

using growthtest::GrowthTest;

class InGameMenuTest : public GrowthTest {
protected:
    InGameMenuTest()
    {
        LoadGrowthTables();
        GrowthAccount(1000.0);
        menu = VoUtil::Get_Clone<InGameMenu>(InGameMenu::TemplatePath, &world().find("Root")->transform());
        stepFrames();
        base = PathOf(menu->gameObject()) + "/";
    }
    InGameMenu* menu = nullptr;
    std::string base;
};

TEST_F(InGameMenuTest, EachTabShowsItsOwnPageAndNoOther)
{
    ASSERT_NE(menu, nullptr);
    const std::string pages = base + "Menu/Pages/";
    // A widget of each page that stands inside the view when its page is centred.
    const std::vector<std::string> widgets = {"Menu_Hero/Button_LevelUp", "Menu_Symbol/Button_Enchant",
                                              "Menu_Weapon/Button_Enchant", "Menu_Relic", "Menu_Shop"};
    for (int tab : {0, 2, 1, 3, 4, 0}) {
        ASSERT_TRUE(ui.tap(base + "Tabs/Tab" + std::to_string(tab))) << tab;
        stepSeconds(1.0);
        EXPECT_EQ(static_cast<int>(menu->Current_Menu), tab);
        EXPECT_EQ(menu->m_CenterOnChild->centeredObject(), world().find(pages + InGameMenu::PageNames[static_cast<std::size_t>(tab)]));
        for (int other : {0, 1, 2}) {
            EXPECT_EQ(ui.canTap(pages + widgets[static_cast<std::size_t>(other)]), other == tab) << "tab " << tab << ", page " << other;
        }
    }
}

TEST_F(InGameMenuTest, APagesListDrawsAndTakesTouchesAboveTheFrame)
{
    Menu_Hero* hero = Menu_Hero::Instance();
    ASSERT_NE(hero, nullptr);
    hero->Set();
    // The hero page alone, in the view's centre over the frame.
    for (const char* name : InGameMenu::PageNames) {
        world().find(base + "Menu/Pages/" + name)->setActive(std::string(name) == "Menu_Hero");
    }
    hero->transform().setLocalPosition({});
    stepFrames();
    ASSERT_GT(hero->Grid_HeroList->transform().childCount(), 0);
    const std::string card = PathOf(hero->Grid_HeroList->transform().getChild(0)->gameObject()) + "/BG";
    ASSERT_NE(world().find(card), nullptr);
    EXPECT_EQ(ui.hitAt(card), world().find(card));
}

// The shop's draw cards stand inside the page above the menu's tabs: the buy buttons of each card, the
// relic card's last, take a touch where they are drawn, as do the probability button and the shop's tabs.
TEST_F(InGameMenuTest, EveryDrawCardsBuyButtonsTakeTouchesAboveTheTabs)
{
    ASSERT_TRUE(ui.tap(base + "Tabs/Tab4"));
    stepSeconds(1.0);
    ASSERT_NE(Menu_Shop::Instance(), nullptr);
    Menu_Shop::Instance()->Set();
    stepFrames();
    ASSERT_EQ(Menu_Shop::Instance()->list_ShopDrawlotsCard.size(), 4u);
    const std::string draws = base + "Menu/Pages/Menu_Shop/Content_Drawlots/";
    std::vector<std::string> paths = {draws + "Button_Probability"};
    for (int card = 0; card < 4; ++card) {
        for (int button = 0; button < 3; ++button) {
            paths.push_back(draws + "CardPos_" + std::to_string(card) + "/ShopDrawlotsCard/BuyButton_" +
                            std::to_string(button) + "/ShopDrawlotsBuyButtonCard/Button_Buy");
        }
        paths.push_back(draws + "CardPos_" + std::to_string(card) + "/ShopDrawlotsCard/Button_Continue");
    }
    for (const char* tab : {"Tab_Drawlots", "Tab_Money", "Tab_Item"}) {
        paths.push_back(base + "Menu/Pages/Menu_Shop/" + tab);
    }
    for (const std::string& path : paths) {
        ASSERT_NE(world().find(path), nullptr) << path;
        EXPECT_EQ(ui.hitAt(path), world().find(path)) << path;
    }
}

}  // namespace
