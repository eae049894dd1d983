// The in-game menu with its five real pages: a tab brings its own page into the pager's view, and only
// that page's widgets show and take touches; the pages' lists stand above the menu's frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "GrowthTestSupport.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "data/SkillData.h"
#include "growth/HeroCard.h"
#include "growth/HeroSkillCard.h"
#include "growth/Menu_Hero.h"
#include "shop/Menu_Shop.h"
#include "play/InGameMenu.h"

namespace {

using growthtest::GrowthTest;

class InGameMenuTest : public GrowthTest {
protected:
    InGameMenuTest()
    {
        LoadGrowthTables(20, 10.0, FourSkillRows());
        SC_UserInfo& account = GrowthAccount(1000.0);
        GiveFourSkills(account);
        account.Common->Money_HeroStone = 1000.0;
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

// The lowest and highest world y of a rectangle's corners.
std::pair<float, float> Span(const std::array<engine::Vector3, 4>& corners)
{
    const auto [low, high] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {low, high};
}

// Every widget a page shows stands between the top of the menu's frame and the top of its tabs, on
// every tab and every shop tab; a widget in one of the page's lists counts by its list's view.
TEST_F(InGameMenuTest, EveryPageStandsBetweenTheFrameAndTheTabs)
{
    const float frameTop = Span(world().find(base + "Back")->getComponent<engine::ui::Widget>()->worldCorners()).second;
    struct View {
        int tab;
        const char* shopTab;
    };
    for (const View view : {View{0, nullptr}, View{1, nullptr}, View{2, nullptr}, View{3, nullptr}, View{4, "Tab_Drawlots"},
                            View{4, "Tab_Money"}, View{4, "Tab_Item"}}) {
        ASSERT_TRUE(ui.tap(base + "Tabs/Tab" + std::to_string(view.tab)));
        stepSeconds(1.0);
        const std::string page = base + "Menu/Pages/" + InGameMenu::PageNames[static_cast<std::size_t>(view.tab)];
        if (view.shopTab != nullptr) {
            ASSERT_TRUE(ui.tap(page + "/" + view.shopTab));
            stepSeconds(0.5);
        }
        float tabsTop = -1.0e9f;
        for (int tab = 0; tab < 5; ++tab) {
            const auto* sprite = world().find(base + "Tabs/Tab" + std::to_string(tab))->getComponent<engine::ui::Widget>();
            tabsTop = std::max(tabsTop, Span(sprite->worldCorners()).second);
        }
        const engine::SceneObject& root = *world().find(page);
        int checked = 0;
        for (const engine::ui::Widget* widget : root.getComponentsInChildren<engine::ui::Widget>()) {
            if (&widget->gameObject() == &root) {
                continue;
            }
            // Inside a list: the list's view is what must fit.
            std::array<engine::Vector3, 4> corners = widget->worldCorners();
            for (const engine::Transform* up = widget->transform().parent(); up != &root.transform(); up = up->parent()) {
                if (const auto* list = up->gameObject().getComponent<engine::ui::ScrollView>()) {
                    corners = list->panel()->worldCorners();
                }
            }
            const auto [low, high] = Span(corners);
            EXPECT_LE(high, frameTop + 0.5f) << PathOf(widget->gameObject());
            EXPECT_GE(low, tabsTop - 0.5f) << PathOf(widget->gameObject());
            ++checked;
        }
        EXPECT_GT(checked, 5) << page;
    }
}

// The hero page's skill list scrolls inside its space: each skill card is dragged into view by a shown
// card and its level-up button takes the touch, the last one too.
TEST_F(InGameMenuTest, EverySkillCardScrollsIntoViewAndTakesItsTouch)
{
    menu->Set(InGameMenuList::Hero);  // opened on the hero page, which lists the selected hero's skills
    stepSeconds(1.0);
    Menu_Hero* hero = Menu_Hero::Instance();
    ASSERT_NE(hero, nullptr);
    const engine::Transform& grid = *hero->transform().find("SkillList/Grid");
    ASSERT_EQ(grid.childCount(), 4);
    const auto buttonOf = [&](int i) { return PathOf(grid.getChild(i)->gameObject()) + "/Button_LevelUp"; };
    SC_PC& pc = (*ServerInfo::Account()->PC)[0];
    for (int i = 0; i < grid.childCount(); ++i) {
        for (int drags = 0; drags < 8 && !ui.canTap(buttonOf(i)); ++drags) {
            int shown = 0;
            while (shown < grid.childCount() && !ui.canTap(buttonOf(shown))) {
                ++shown;
            }
            ASSERT_LT(shown, grid.childCount()) << "no skill card in view";
            ASSERT_TRUE(ui.drag(PathOf(grid.getChild(shown)->gameObject()), {0.0f, shown < i ? 60.0f : -60.0f}));
            stepSeconds(1.0);
        }
        ASSERT_TRUE(ui.canTap(buttonOf(i))) << buttonOf(i);
        const HeroSkillCard* card = grid.getChild(i)->gameObject().getComponent<HeroSkillCard>();
        ASSERT_NE(card, nullptr);
        const std::string name = card->m_SkillData->SkillName;
        ASSERT_TRUE(ui.tap(buttonOf(i)));
        stepFrames();
        EXPECT_EQ(pc.Skills.Find(name)->Level, 2) << name;
    }
}

// A party change made by the driver (a join on the road, a side mode's return) redraws the hero page's
// cards through the menu: the dark face and the party mark follow the party, and the card moves with its
// sort key.
TEST_F(InGameMenuTest, APartyChangeRedrawsAndResortsTheHeroCards)
{
    Menu_Hero* hero = Menu_Hero::Instance();
    ASSERT_NE(hero, nullptr);
    hero->Set();
    const auto order = [&] {
        std::vector<int> ids;
        for (engine::Transform* card : hero->Grid_HeroList->GetChildList()) {
            ids.push_back(card->gameObject().getComponent<HeroCard>()->pd->Player);
        }
        return ids;
    };
    SC_PC& three = (*ServerInfo::Account()->PC)[2];
    const HeroCard& card = *hero->dic_HeroCard[3];
    struct Step {
        bool join;
        std::vector<int> order;
    };
    for (const Step& step : {Step{true, {1, 3, 4, 2, 5}}, Step{false, {1, 4, 2, 3, 5}}}) {
        three.Equip = step.join;  // as the driver's join sets it
        MenuPageBase* page = menu->Page(InGameMenuList::Hero);
        ASSERT_EQ(page, hero);
        page->ReSetHeroCard();
        EXPECT_EQ(card.sprite_face_black->gameObject().activeSelf(), !step.join);
        EXPECT_EQ(card.go_In_participation->activeSelf(), step.join);
        EXPECT_EQ(order(), step.order) << step.join;
    }
}

}  // namespace
