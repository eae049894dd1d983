// Grids, tables and the wrap-content recycler.

#include <cstdlib>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "engine/ui/WrapContent.h"

namespace engine::ui::testing {
namespace {

// Places children with grids, tables and a recycling list, and checks their local positions, where
// y grows upward and later rows are therefore negative. A grid first picks and sorts the children
// that count, then gives each one a cell by its index, so a skipped child leaves no gap. Changing
// a grid's fields moves nothing by itself: a test calls Reposition, sets repositionNow or steps
// the first frame. The recycling list runs on scrolling instead and reports each item it reuses
// through a callback.
class GridTest : public UiFixture {
protected:
    GridTest()
    {
        SceneObject& g = world().createObject("Grid", &root());
        grid = &g.addComponent<Grid>();
        // Positions step by the cell size, not by the 90 by 40 of the children.
        grid->cellWidth = 100;
        grid->cellHeight = 50;
    }

    SceneObject& child(const std::string& name) { return add<Sprite>(name, &grid->gameObject(), {0, 0}, {90, 40}).gameObject(); }
    // The child must exist, as the result of the lookup is used without a check.
    Vector2 at(const std::string& name) { return Vector2(world().find("Root/Grid/" + name)->transform().localPosition()); }

    // Positions of the children in child order.
    std::vector<std::string> order()
    {
        std::vector<std::string> names;
        // GetChildList applies the current filter and sorting on each call, so the order can be
        // read without a Reposition.
        for (Transform* t : grid->GetChildList()) {
            names.push_back(t->gameObject().name());
        }
        return names;
    }

    Grid* grid = nullptr;
};

TEST_F(GridTest, SortingByNameIsStringOrderAndACustomComparerCanParseNumbers)
{
    child("10_c");
    child("1_b");
    child("0_a");
    grid->sorting = Sorting::Alphabetic;
    grid->Reposition();
    // Names compare character by character: "10_c" comes before "1_b" because '0' sorts before
    // '_'.
    EXPECT_EQ(order(), (std::vector<std::string>{"0_a", "10_c", "1_b"}));
    EXPECT_EQ(at("0_a"), Vector2(0, 0));
    EXPECT_EQ(at("10_c"), Vector2(100, 0));
    EXPECT_EQ(at("1_b"), Vector2(200, 0));

    grid->sorting = Sorting::Custom;
    grid->onCustomSort = [](Transform& a, Transform& b) {
        // atoi stops at the underscore, so the names compare as 10, 1 and 0. A negative result
        // puts a first.
        return std::atoi(a.gameObject().name().c_str()) - std::atoi(b.gameObject().name().c_str());
    };
    grid->Reposition();
    EXPECT_EQ(order(), (std::vector<std::string>{"0_a", "1_b", "10_c"}));
    EXPECT_EQ(at("10_c"), Vector2(200, 0));

    grid->sorting = Sorting::None;
    // The children come back in the order they were created, so sorting never changed the
    // hierarchy itself.
    EXPECT_EQ(order(), (std::vector<std::string>{"10_c", "1_b", "0_a"}));
}

TEST_F(GridTest, HiddenChildrenAndChildrenPendingDestructionTakeNoCell)
{
    child("A");
    child("B").setActive(false);
    SceneObject& c = child("C");
    child("D");
    world().destroy(c);  // still a child until the end of the frame
    grid->Reposition();
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "D"}));
    // D is the fourth child but takes the second cell, since B and C are skipped.
    EXPECT_EQ(at("D"), Vector2(100, 0));

    grid->hideInactive = false;
    grid->Reposition();
    // Only the hidden B returns; the child waiting for destruction stays out whatever this setting
    // is.
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B", "D"}));
}

struct GridCase {
    const char* name;
    Arrangement arrangement;
    // The number of cells before a new line starts; 0 means no limit. With Vertical it counts the
    // cells in a column.
    int maxPerLine;
    Pivot pivot;
    Vector2 fifth;  // position of the fifth child
};

class GridCellTest : public GridTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridCellTest, CellsFollowArrangementLineLengthAndPivot)
{
    const GridCase c = GetParam();
    for (int i = 0; i < 6; ++i) {
        child("Item" + std::to_string(i));
    }
    grid->arrangement = c.arrangement;
    grid->maxPerLine = c.maxPerLine;
    grid->pivot = c.pivot;
    grid->Reposition();
    // With three per line, index 4 is in the second cell of the second line, at (100, -50) from
    // the top left. The six cells span 200 by 50 between first and last, so Center shifts this by
    // (-100, 25) to (0, -25), and BottomRight by (-200, 50) to (-100, 0).
    EXPECT_EQ(at("Item4"), c.fifth);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridCellTest,
                         ::testing::Values(GridCase{"OneRow", Arrangement::Horizontal, 0, Pivot::TopLeft, {400, 0}},
                                           GridCase{"ThreeColumns", Arrangement::Horizontal, 3, Pivot::TopLeft, {100, -50}},
                                           GridCase{"ThreeRows", Arrangement::Vertical, 3, Pivot::TopLeft, {100, -50}},
                                           // Two rows of three centred on the origin.
                                           GridCase{"Centred", Arrangement::Horizontal, 3, Pivot::Center, {0, -25}},
                                           GridCase{"BottomRight", Arrangement::Horizontal, 3, Pivot::BottomRight, {-100, 0}}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

TEST_F(GridTest, RepositionNowLaysOutAtTheNextUpdateAndStartLaysOutOnce)
{
    child("A");
    int layouts = 0;
    grid->onReposition.push_back([&] { ++layouts; });
    stepFrames(1);  // Start
    EXPECT_EQ(layouts, 1);
    child("B");
    // Setting the flag only asks for a layout, which the next update carries out.
    grid->repositionNow = true;
    stepFrames(2);
    // Two frames passed but just one layout was added, so the flag clears itself once it is
    // served.
    EXPECT_EQ(layouts, 2);
    EXPECT_EQ(at("B"), Vector2(100, 0));
}

TEST_F(UiFixture, ATableSizesColumnsAndRowsByTheirChildren)
{
    SceneObject& t = world().createObject("Table", &root());
    Table& table = t.addComponent<Table>();
    table.columns = 2;
    // Padding goes on both sides of a cell, so a column is its widest child plus 10 and a row its
    // tallest child plus 10.
    table.padding = {5, 5};
    // Centre-pivot children: their bounds are centred on their positions.
    add<Sprite>("A", &t, {0, 0}, {100, 40});
    add<Sprite>("B", &t, {0, 0}, {60, 80});
    add<Sprite>("C", &t, {0, 0}, {50, 20});
    table.Reposition();
    auto pos = [&](const char* n) { return Vector2(t.transform().find(n)->localPosition()); };
    // A sits at 5 + 50 = 55 and -(5 + 20) = -25. It hangs from the top of its row, though B makes
    // that row 80 high.
    EXPECT_EQ(pos("A"), Vector2(55, -25));     // left 5, top -5
    EXPECT_EQ(pos("B"), Vector2(145, -45));    // column 0 is 100 wide: left 100 + 10 + 5
    EXPECT_EQ(pos("C"), Vector2(30, -105));    // row 0 is 80 high: top -(80 + 10 + 5)
}

TEST_F(UiFixture, AWrapContentRecyclesItsChildrenAsTheViewMoves)
{
    SceneObject& list = world().createObject("List", &root());
    Panel& panel = list.addComponent<Panel>();
    panel.setClipping(Clipping::Clip);
    panel.setBaseClipRegion({0, 0, 400, 300});
    ScrollView& view = list.addComponent<ScrollView>();
    view.movement = Movement::Vertical;
    // Without this the view could pull the content back to its bounds, and the moves below would
    // not be exactly 100.
    view.restrictWithinPanel = false;
    SceneObject& content = world().createObject("Content", &list);
    content.transform().setLocalPosition({0, 200, 0});  // items centred on the view
    WrapContent& wrap = content.addComponent<WrapContent>();
    std::vector<int> shown;
    // The callback must be in place before the first frame, which reports all five starting items.
    wrap.onInitializeItem = [&](SceneObject&, int, int realIndex) { shown.push_back(realIndex); };
    for (int i = 0; i < 5; ++i) {
        add<Sprite>("Item" + std::to_string(i), &content, {0, 0}, {380, 90});
    }
    EXPECT_NE(list.getComponentInChildren<WrapContent>(), nullptr);

    stepFrames(1);
    // Indices fall from 0 because the items run downward from the top.
    EXPECT_EQ(shown, (std::vector<int>{0, -1, -2, -3, -4}));
    shown.clear();
    // Each item's height of scrolling up sends the top child to the bottom as the next item.
    view.MoveRelative({0, 100, 0});
    // The top item moves from 0 to below the last one at -400, so it lands at -500 and becomes
    // index -5.
    EXPECT_EQ(shown, (std::vector<int>{-5}));
    view.MoveRelative({0, 100, 0});
    EXPECT_EQ(shown, (std::vector<int>{-5, -6}));
    // The position is local to the content, so the scrolled distance does not show in it, and
    // recycling Item1 left Item0 in place.
    EXPECT_FLOAT_EQ(world().find("Root/List/Content/Item0")->transform().localPosition().y, -500.0f);
}

}  // namespace
}  // namespace engine::ui::testing
