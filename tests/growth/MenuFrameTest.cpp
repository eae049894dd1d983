// The menu page frame: page placement by tab, the first centring's wait, the first layout of a page's
// list, the stat rows and a card's drag shared between its list and the pager.

#include <gtest/gtest.h>

#include <cmath>

#include "GrowthTestSupport.h"
#include "data/MyValue.h"
#include "growth/GrowthParts.h"
#include "growth/Menu_Common.h"
#include "growth/Menu_Hero.h"

namespace {

using growthtest::GrowthTest;

// A page of a given tab with a vertical list; `resetEachRebuild` as the relic page does.
class TabPage : public Menu_Base {
public:
    // Tests use 0 to 4. AddPage writes it after the component is added, which is early enough
    // because Start runs in a later frame.
    int tab = 0;
    bool resetEachRebuild = false;
    engine::ui::ScrollView* list = nullptr;
    engine::ui::Grid* grid = nullptr;
    void Start() override
    {
        // The weapon tab is not placed by code, so that page keeps whatever position it was given.
        if (tab != TabWeapon) {
            PlaceAtTab(tab);
        }
    }
    void Set() override
    {
        if (resetEachRebuild) {
            // Raised before the call below, where it takes effect: with it the list goes back to
            // its top, without it a rebuild keeps the scroll position.
            ScrollReset = true;
        }
        Grid_and_Scroll_Reset(grid, list);
    }
};

// Puts small TabPage objects into the pager, some tests adding the real hero page, so the frame's
// rules can be tested without the other menus. AddPage wires by hand what a template would bring:
// the size, the centring component, and a list with cards. Start places the page in the next
// frame, so tests step once before they read positions.
class MenuFrameTest : public GrowthTest {
protected:
    TabPage& AddPage(int tab, bool resetEachRebuild = false)
    {
        engine::SceneObject& object = world().createObject("Page_" + std::to_string(tab), &pages());
        object.addComponent<engine::ui::Widget>().setDimensions(580.0f, 1100.0f);
        TabPage& page = object.addComponent<TabPage>();
        page.tab = tab;
        page.resetEachRebuild = resetEachRebuild;
        page.m_UICenterOnClick = engine::Ref<UICenterOnClick>(&object.addComponent<UICenterOnClick>());
        page.list = &GrowthParts::AddList(object, "List", {}, 580.0f, 300.0f, engine::ui::Movement::Vertical, 580.0f, 150.0f, 1);
        page.grid = page.list->gameObject().findChild("Grid")->getComponent<engine::ui::Grid>();
        // Six cards of 140 are 840 high in a list of 300, so there is room for the scroll of 200
        // that one test makes.
        for (int i = 0; i < 6; ++i) {
            GrowthParts::AddSprite(page.grid->gameObject(), "Card_Frame", "Card_" + std::to_string(i), {}, 560.0f, 140.0f);
        }
        return page;
    }
};

TEST_F(MenuFrameTest, PagesStandAtWholeScreenWidthsByTab)
{
    // Design height 1280 on the default 1080 x 2340 screen.
    const float width = 1280.0f / 2340.0f * 1080.0f;
    EXPECT_NEAR(width, 590.77f, 0.01f);
    std::vector<TabPage*> tabs;
    for (int tab = 0; tab <= 4; ++tab) {
        tabs.push_back(&AddPage(tab));
    }
    // An x of 3 fits no tab's place, so it survives just when Start leaves this page alone.
    tabs[2]->transform().setLocalPosition({3.0f, 0.0f, 0.0f});  // the weapon page stays where the layout puts it
    LoadGrowthTables();
    GrowthAccount(0.0);
    Menu_Hero& hero = Page<Menu_Hero>(Menu_Hero::TemplatePath);
    stepFrames();
    // A placed page stands at its tab less 2, times the width: tab 0 at about -1181.5 and tab 3 at
    // 590.8. Tab 2 would come to 0 by that rule but keeps its 3.
    const float expected[] = {-2.0f * width, -width, 3.0f, width, 2.0f * width};
    for (int tab = 0; tab <= 4; ++tab) {
        EXPECT_NEAR(tabs[static_cast<std::size_t>(tab)]->transform().localPosition().x, expected[tab], 0.01f) << tab;
        EXPECT_FLOAT_EQ(tabs[static_cast<std::size_t>(tab)]->transform().localPosition().y, 0.0f) << tab;
    }
    EXPECT_NEAR(hero.transform().localPosition().x, -2.0f * width, 0.01f);
    EXPECT_NEAR(tabs[0]->Get_ActiveWidth(), width, 0.01f);
}

TEST_F(MenuFrameTest, TheFirstCentringAfterTheMenuOpensWaitsTwentyMilliseconds)
{
    TabPage& hero = AddPage(0);
    TabPage& shop = AddPage(4);
    stepFrames();
    MyValue::OnDragCenterDelay() = true;  // the menu opened
    shop.OnDrag_Center();
    // The flag is lowered by the call itself and not at the end of the wait, so a second press is
    // not delayed as well.
    EXPECT_FALSE(MyValue::OnDragCenterDelay());
    EXPECT_NE(center->centeredObject(), &shop.gameObject());
    // Frames last a sixtieth of a second, so a wait of 20 ms falls between the first and the
    // second: 17 is short of it and 33 is past it.
    stepFrames();  // 17 ms
    EXPECT_NE(center->centeredObject(), &shop.gameObject());
    stepFrames();  // 33 ms
    EXPECT_EQ(center->centeredObject(), &shop.gameObject());

    hero.OnDrag_Center();  // the next tab press: at once
    EXPECT_EQ(center->centeredObject(), &hero.gameObject());
}

TEST_F(MenuFrameTest, APageBuiltFromItsTemplateComesToTheCentreOnItsTab)
{
    LoadGrowthTables();
    GrowthAccount(0.0);
    Menu_Hero& hero = Page<Menu_Hero>(Menu_Hero::TemplatePath);
    stepFrames();
    // Pages from AddPage are handed their UICenterOnClick; this one has to get it from its
    // template, and would not reach the centre without it.
    hero.OnDrag_Center();
    EXPECT_EQ(center->centeredObject(), &hero.gameObject());
}

TEST_F(MenuFrameTest, OnlyTheRelicPagesListStartsAtTheTopAgain)
{
    TabPage& weapon = AddPage(2);
    TabPage& relic = AddPage(3, true);
    stepFrames();
    for (TabPage* page : {&weapon, &relic}) {
        page->Set();
        // The top is measured after the first Set, since the first layout may move the list. The
        // later checks compare with this value and need no fixed coordinate.
        const float top = page->list->transform().localPosition().y;
        page->list->MoveRelative({0.0f, 200.0f, 0.0f});
        page->Set();  // the menu reopens
        const float after = page->list->transform().localPosition().y;
        // Both lists were scrolled by 200 in the same way. The weapon page stays there, while the
        // relic page raised ScrollReset in its Set and is back at the top.
        if (page == &weapon) {
            EXPECT_FLOAT_EQ(after, top + 200.0f);
            EXPECT_FALSE(page->ScrollReset);
        } else {
            EXPECT_FLOAT_EQ(after, top);
        }
    }
}

TEST_F(MenuFrameTest, ClearingARowWithoutANextLabelClearsTheOthers)
{
    engine::SceneObject& row = world().createObject("Row", world().find("Root"));
    engine::ui::Label& title = GrowthParts::AddLabel(row, "Title", {}, 100.0f);
    engine::ui::Label& value = GrowthParts::AddLabel(row, "Value", {}, 100.0f);
    // The next label is null in both calls. Its text has nowhere to go, and the missing label must
    // stop neither the filling nor the clearing of the other two.
    Menu_Common::Set_Value(true, &title, &value, nullptr, "Attack", "12", "13");
    EXPECT_EQ(title.text(), "Attack");
    EXPECT_EQ(value.text(), "12");
    Menu_Common::Set_Value(false, &title, &value, nullptr, "Attack", "12", "13");
    EXPECT_EQ(title.text(), "");
    EXPECT_EQ(value.text(), "");
}

TEST_F(MenuFrameTest, ACardsVerticalDragScrollsItsListAndAHorizontalOneSwipesThePages)
{
    LoadGrowthTables(20, 10.0, FourSkillRows());
    GiveFourSkills(GrowthAccount(0.0));
    Menu_Hero& page = Page<Menu_Hero>(Menu_Hero::TemplatePath);
    for (int tab = 1; tab <= 4; ++tab) {
        AddPage(tab);  // the other pages give the pager room to move
    }
    stepFrames();
    page.transform().setLocalPosition({});
    page.Set();
    stepFrames(2);
    // The card is found by its object's name, so this path depends on the rows from FourSkillRows
    // and on how the page names its cards.
    const std::string card = PathOf(page.gameObject()) + "/SkillList/Grid/0_102";
    engine::Transform& list = page.ScrollView_WeaponList->transform();
    engine::Transform& pagerObject = pager->transform();

    const engine::Vector3 listAt = list.localPosition();
    const engine::Vector3 pagerAt = pagerObject.localPosition();
    // The last argument keeps the touch down until release is called, so the positions are read in
    // mid-drag, before any settling can move them.
    ASSERT_TRUE(ui.drag(card, {0.0f, 120.0f}, 6, false));
    EXPECT_GT(list.localPosition().y, listAt.y + 20.0f);
    EXPECT_FLOAT_EQ(pagerObject.localPosition().x, pagerAt.x);
    ui.release();
    stepSeconds(1.0);
    page.ScrollView_WeaponList->ResetPosition();  // the card in view again
    stepFrames();

    // The list's position is read again because ResetPosition may have changed it. The pager's
    // earlier value still serves, as the vertical drag must not have moved it.
    const engine::Vector3 listBefore = list.localPosition();
    ASSERT_TRUE(ui.drag(card, {-200.0f, 0.0f}, 6, false));
    EXPECT_LT(pagerObject.localPosition().x, pagerAt.x - 20.0f);
    EXPECT_FLOAT_EQ(list.localPosition().y, listBefore.y);
    ui.release();
}

}  // namespace
