// The widget tree: roots and their active size, pivots, anchors to the root and the safe area, colour
// and alpha down the tree, panels and draw order, and the screen follower.

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenFollower.h"
#include "engine/ui/Sprite.h"

namespace engine::ui::testing {
namespace {

// Builds small trees of widgets and checks what the layout makes of them: sizes, anchored places,
// tints and the draw list, whose order also decides which widget a tap hits. Most tests follow one
// path: build the tree, step a frame or call layout(), then read the list or the transforms.
// Several then change a single input, step one frame and require the result a full layout would
// give. The last group adds a camera and a target and checks that a widget follows the target's
// place on the screen.
TEST_F(UiFixture, TheActiveWidthFollowsTheScreensAspect)
{
    UiRoot& r = *root().getComponent<UiRoot>();
    EXPECT_FLOAT_EQ(r.activeHeight(), 1280.0f);
    // The height is fixed at 1280 units and the width follows: 1280 / 2340 * 1080 is about 590.8
    // units. On the 1920 x 1080 screen below it becomes about 2275.6.
    EXPECT_NEAR(r.activeWidth(), 1280.0f / 2340.0f * 1080.0f, 1e-3f);
    world().device().setScreenSize(1920, 1080);
    EXPECT_NEAR(r.activeWidth(), 1280.0f / 1080.0f * 1920.0f, 1e-3f);

    Widget& full = add<Widget>("Full", nullptr, {0, 0}, {1, 1});
    // Offsets of 0 on all four sides make the widget fill the root, so its initial size of 1 x 1
    // must be gone after the layout.
    full.setAnchors(AnchorTarget::Root, 0, 0, 0, 0);
    ui().layout();
    EXPECT_NEAR(full.width(), r.activeWidth(), 1e-3f);
    EXPECT_FLOAT_EQ(full.height(), 1280.0f);
}

// The rectangle is x, y, width and height around the widget's local position, with y pointing up:
// a 100 x 50 widget pivoted at its top left covers x 0 to 100 and y -50 to 0.
struct PivotCase {
    Pivot pivot;
    Rect rect;
};

TEST_F(UiFixture, ThePivotIsThePointTheLocalPositionNames)
{
    const std::vector<PivotCase> cases = {
        {Pivot::TopLeft, {0, -50, 100, 50}},      {Pivot::Top, {-50, -50, 100, 50}},
        {Pivot::TopRight, {-100, -50, 100, 50}},  {Pivot::Left, {0, -25, 100, 50}},
        {Pivot::Center, {-50, -25, 100, 50}},     {Pivot::Right, {-100, -25, 100, 50}},
        {Pivot::BottomLeft, {0, 0, 100, 50}},     {Pivot::Bottom, {-50, 0, 100, 50}},
        {Pivot::BottomRight, {-100, 0, 100, 50}},
    };
    Widget& w = add<Widget>("W", nullptr, {0, 0}, {100, 50});
    for (const PivotCase& c : cases) {
        // The raw setter leaves the transform alone, so the rectangle shifts around a fixed point.
        w.setRawPivot(c.pivot);
        EXPECT_EQ(w.localRect(), c.rect) << static_cast<int>(c.pivot);
    }
    // Changing the pivot keeps the rectangle where it was.
    w.setRawPivot(Pivot::Center);
    // This setter moves the transform to make up for the new pivot: the left edge of a 100-wide
    // widget centred on 0 is at -50, and the centre stays at 0.
    w.setPivot(Pivot::Left);
    EXPECT_EQ(Vector2(w.transform().localPosition()), Vector2(-50, 0));
    EXPECT_EQ(w.worldCenter(), Vector3(0, 0, 0));
}

TEST_F(UiFixture, AnchorsToTheSafeAreaMoveATopBarDownByTheInset)
{
    Widget& bar = add<Widget>("TopBar", nullptr, {0, 0}, {100, 120});
    bar.setRawPivot(Pivot::Top);
    bar.setAnchor(Side::Left, {AnchorTarget::Root, 0, 0});
    bar.setAnchor(Side::Right, {AnchorTarget::Root, 1, 0});
    // The position along the side is a share, 0 at the bottom and 1 at the top, and the offset is
    // added in units. With no notch the top is 1280 / 2 = 640. The footer's 10 units above the
    // bottom give -630.
    bar.setAnchor(Side::Top, {AnchorTarget::SafeArea, 1, 0});
    Widget& foot = add<Widget>("Footer", nullptr, {0, 0}, {100, 80});
    foot.setRawPivot(Pivot::Bottom);
    foot.setAnchor(Side::Bottom, {AnchorTarget::SafeArea, 0, 10});
    ui().layout();
    EXPECT_FLOAT_EQ(bar.transform().localPosition().y, 640.0f);
    EXPECT_NEAR(bar.width(), 1280.0f / 2340.0f * 1080.0f, 1e-3f);
    EXPECT_FLOAT_EQ(foot.transform().localPosition().y, -630.0f);

    // A notch of 90 pixels at the top and 60 at the bottom of a 2340-pixel screen.
    world().device().setSafeArea({0, 60, 1080, 2190});
    // No explicit layout here: an ordinary frame must notice the new safe area. It spans y 60 to
    // 2250 in pixels, so 90 are cut at the top, about 49.2 units, and 60 at the bottom, about 32.8
    // units.
    stepFrames(1);
    const float unit = 1280.0f / 2340.0f;
    EXPECT_NEAR(bar.transform().localPosition().y, 640.0f - 90.0f * unit, 1e-3f);
    EXPECT_NEAR(foot.transform().localPosition().y, -630.0f + 60.0f * unit, 1e-3f);
    // Just one of the two vertical sides is anchored, so the bar is moved and not stretched.
    EXPECT_FLOAT_EQ(bar.height(), 120.0f);
}

TEST_F(UiFixture, ColourAndAlphaMultiplyDownTheTree)
{
    Panel& panel = world().createObject("Panel", &root()).addComponent<Panel>();
    panel.setAlpha(0.5f);
    Sprite& frame = add<Sprite>("Frame", &panel.gameObject(), {0, 0}, {200, 200});
    frame.setColor({0.5f, 1.0f, 1.0f, 0.8f});
    Sprite& icon = add<Sprite>("Icon", &frame.gameObject(), {0, 0}, {50, 50});
    icon.setColor({1.0f, 0.5f, 1.0f, 0.5f});

    // Red and green each come from one of the two widgets, while alpha takes in all three levels:
    // 0.5 from the panel, 0.8 from the frame, 0.5 from the icon, giving 0.2.
    const Color expected{0.5f, 0.5f, 1.0f, 0.8f * 0.5f * 0.5f};
    EXPECT_EQ(icon.finalColor(), expected);
    ui().layout();
    const std::vector<DrawItem>& items = ui().drawList();
    ASSERT_EQ(items.size(), 2u);
    // Both widgets have the same depth, so hierarchy order decides and the parent is drawn first.
    EXPECT_EQ(items[1].widget, &icon);
    EXPECT_EQ(items[1].color, expected);
    EXPECT_FLOAT_EQ(frame.finalAlpha(), 0.4f);
}

TEST_F(UiFixture, RemovingAPanelPutsItsWidgetsInTheEnclosingPanel)
{
    SceneObject& top = world().createObject("Top", &root());
    Panel& topPanel = top.addComponent<Panel>();
    topPanel.setDepth(10);
    SceneObject& middle = world().createObject("Middle", &root());
    middle.addComponent<Panel>().setDepth(5);
    std::string_view hit;
    // X and Y cover the same square in the middle of the screen, so a tap there goes to whichever
    // is on top.
    add<Sprite>("X", &top, {0, 0}, {100, 100}).gameObject().addComponent<Button>().addOnClick([&] { hit = "X"; });
    add<Sprite>("Y", &middle, {0, 0}, {100, 100}).gameObject().addComponent<Button>().addOnClick([&] { hit = "Y"; });

    touch().tap("Root/Top/X");
    EXPECT_EQ(hit, "X");
    // Takes off the panel component and leaves its object in place. X then belongs to the root's
    // panel at depth 0, below the middle panel at depth 5, so a tap at the same spot reaches Y.
    world().destroyImmediate(topPanel);
    touch().tap("Root/Top/X");
    EXPECT_EQ(hit, "Y");
}

// Draw order is panel depth, then panel (hierarchy order of the panels), then widget depth, then hierarchy
// order, whatever the mix: panels of one depth, a panel nested in another, widget depths unsorted, sorted,
// negative and far apart, and widgets straight under the root.
TEST_F(UiFixture, TheDrawListIsInPanelDepthPanelWidgetDepthAndHierarchyOrder)
{
    struct PanelCase {
        const char* name;
        const char* parent;  // null: the root
        int depth;
        std::vector<int> widgetDepths;
    };
    const std::vector<PanelCase> panels = {
        {"P0", nullptr, 2, {3, -2, 3, 0, 7, 1}},
        {"P1", nullptr, -1, {0, 1, 2, 3}},
        {"P2", nullptr, 2, {1000000, -1000000, 5, 5}},
        {"P0in", "Root/P0", 0, {4, -4, 4}},
        {"P3", nullptr, 2, {}},
    };
    // The loose widget made first has the higher depth, and the one made last has -3, so creation
    // order alone would give the wrong result.
    add<Sprite>("Loose1", nullptr, {0, 0}, {10, 10}, 9);
    for (const PanelCase& p : panels) {
        SceneObject& object = world().createObject(p.name, p.parent != nullptr ? world().find(p.parent) : &root());
        object.addComponent<Panel>().setDepth(p.depth);
        SceneObject* last = nullptr;
        for (std::size_t i = 0; i < p.widgetDepths.size(); ++i) {
            last = &add<Sprite>(std::string(p.name) + "_" + std::to_string(i), &object, {0, 0}, {10, 10}, p.widgetDepths[i])
                        .gameObject();
        }
        // A child of the last widget, one depth below it: it draws among its panel's widgets, not after them.
        if (last != nullptr) {
            // In P0in the last widget has depth 4 and its child 3, so the order is P0in_1 (-4),
            // the child (3), then P0in_0 and P0in_2, which share 4 and keep their hierarchy order.
            add<Sprite>(std::string(p.name) + "_child", last, {0, 0}, {10, 10}, p.widgetDepths.back() - 1);
        }
    }
    add<Sprite>("Loose2", nullptr, {0, 0}, {10, 10}, -3);

    // Tuples compare field by field from the left, which states the four sorting rules in one key.
    const auto key = [](const DrawItem& d) { return std::tuple(d.panelDepth, d.panelOrder, d.depth, d.order); };
    const auto names = [this] {
        std::vector<std::string> out;
        for (const DrawItem& d : ui().drawList()) {
            out.push_back(d.widget->gameObject().name());
        }
        return out;
    };
    const auto checkOrder = [&](const char* when) {
        const std::vector<DrawItem>& items = ui().drawList();
        // Every widget must be in the list. When this ASSERT fails it leaves the lambda, not the
        // test around it.
        ASSERT_EQ(items.size(), static_cast<std::size_t>(ui().widgetCount())) << when;
        for (std::size_t i = 1; i < items.size(); ++i) {
            // Strictly less, so two items with an equal key fail as well: the order field has to
            // tell apart widgets that agree in everything else.
            EXPECT_LT(key(items[i - 1]), key(items[i])) << when << " #" << i;
        }
    };
    stepFrames(1);
    checkOrder("first pass");
    const std::vector<std::string> first = names();
    // P1 has the lowest panel depth and comes first with five items, which is why the slice below
    // starts at 5. Of the depth-2 panels P3 is empty, so P2 is the last to draw, ending with its
    // widget of depth 1000000.
    EXPECT_EQ(first.front(), "P1_0");
    EXPECT_EQ(first.back(), "P2_0");
    // Root panel (depth 0): Loose2 (-3), then Loose1 (9); the nested panel of depth 0 comes after them.
    EXPECT_EQ(std::vector<std::string>(first.begin() + 5, first.begin() + 11),
              (std::vector<std::string>{"Loose2", "Loose1", "P0in_1", "P0in_child", "P0in_0", "P0in_2"}));

    // New keys (a depth changed, a panel's depth changed) sort again, as a full layout does.
    world().find("Root/P0/P0_4")->getComponent<Widget>()->setDepth(-9);
    world().find("Root/P1")->getComponent<Panel>()->setDepth(5);
    stepFrames(1);
    checkOrder("after the changes");
    const std::vector<std::string> kept = names();
    // P1 now has the highest panel depth, 5, and its last widget has depth 3, above its child's 2.
    EXPECT_EQ(kept.back(), "P1_3");
    ui().layout();
    EXPECT_EQ(names(), kept);
}

// An object draws one widget: with two on it, the one still enabled when the other is switched off, and
// objects around it draw as ever while it holds two and after.
TEST_F(UiFixture, AnObjectWithTwoWidgetsDrawsOneOfThemAndTheOthersDrawOn)
{
    add<Sprite>("Before", nullptr, {0, 0}, {10, 10});
    Sprite& first = add<Sprite>("Both", nullptr, {0, 0}, {10, 10});
    add<Sprite>("After", nullptr, {0, 0}, {10, 10});
    // A screenful of others, so that the look-up of widgets by object is a long one.
    for (int i = 0; i < 100; ++i) {
        add<Sprite>("Filler" + std::to_string(i), nullptr, {0, 0}, {10, 10});
    }
    const auto drawn = [this] {
        std::vector<const Widget*> out;
        for (const DrawItem& d : ui().drawList()) {
            // Searching backwards from position 0 matches nothing but a prefix, so this drops the
            // filler sprites and keeps the rest in draw order.
            if (d.widget->gameObject().name().rfind("Filler", 0) != 0) {
                out.push_back(d.widget);
            }
        }
        return out;
    };
    // Gives one widget of the object, so it is used for the two objects that carry just one. Those
    // on "Both" are named by reference.
    const auto widgetOf = [this](const char* name) { return world().find(std::string("Root/") + name)->getComponent<Widget>(); };
    stepFrames(1);
    ASSERT_EQ(drawn().size(), 3u);

    Widget& second = first.gameObject().addComponent<Widget>();
    second.setDimensions(20, 20);
    stepFrames(1);
    const std::vector<const Widget*> both = drawn();
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0], widgetOf("Before"));
    // Which of the two is drawn is left open. What is fixed is that there is exactly one, in the
    // object's own place between its neighbours.
    EXPECT_TRUE(both[1] == &first || both[1] == &second);
    EXPECT_EQ(both[2], widgetOf("After"));

    first.setEnabled(false);
    stepFrames(1);
    // The choice has to move to the widget still enabled within one frame, and back again when the
    // two switch roles.
    EXPECT_EQ(drawn(), (std::vector<const Widget*>{widgetOf("Before"), &second, widgetOf("After")}));
    first.setEnabled(true);
    second.setEnabled(false);
    stepFrames(1);
    EXPECT_EQ(drawn(), (std::vector<const Widget*>{widgetOf("Before"), &first, widgetOf("After")}));
    // Two removals in one frame: the spare widget goes for good, and an inactive object takes its
    // widget out of the list while the component stays.
    world().destroyImmediate(second);
    widgetOf("Before")->gameObject().setActive(false);
    stepFrames(1);
    EXPECT_EQ(drawn(), (std::vector<const Widget*>{&first, widgetOf("After")}));
    // A widget taken off an object that stays: the object draws nothing.
    world().destroyImmediate(*widgetOf("After"));
    stepFrames(1);
    EXPECT_EQ(drawn(), (std::vector<const Widget*>{&first}));
}

// Frames lay out only when something changed; each change below must still reach the draw list.
struct LayoutChange {
    const char* what;
    std::function<void(World&)> change;
    // Tells from the draw list whether the change has arrived. It must be false before the change
    // and true one frame after it.
    std::function<bool(UiSystem&)> seen;
};

// The pointer leads into the list itself, so it is to be used before the next pass rebuilds that
// list. Null means that the widget is not drawn, which the deactivation case relies on.
const DrawItem* itemOf(UiSystem& ui, std::string_view name)
{
    for (const DrawItem& item : ui.drawList()) {
        if (item.widget->gameObject().name() == name) {
            return &item;
        }
    }
    return nullptr;
}

TEST_F(UiFixture, EachChangeALayoutDependsOnReachesTheNextFramesDrawList)
{
    const auto widget = [](World& w, const char* path) { return w.find(path)->getComponent<Widget>(); };
    // Each condition picks a value that the change alone can produce. The icon's left edge starts
    // at -50 - 20 = -70 and goes to 330 when the card moves by 400, past the limit of 250. A red
    // card takes the green out of the icon below it. Corners 0 and 3 lie on opposite sides of the
    // label, so their distance in x is its width.
    const std::vector<LayoutChange> changes = {
        {"label text", [](World& w) { w.find("Root/Panel/Card/Name")->getComponent<Label>()->setText("longer text"); },
         [](UiSystem& ui) { return itemOf(ui, "Name")->corners[3].x - itemOf(ui, "Name")->corners[0].x > 100.0f; }},
        {"colour", [&](World& w) { widget(w, "Root/Panel/Card")->setColor({1, 0, 0, 1}); },
         [](UiSystem& ui) { return itemOf(ui, "Icon")->color.g == 0.0f; }},
        {"parent moved", [](World& w) { w.find("Root/Panel/Card")->transform().setLocalPosition({400, 0, 0}); },
         [](UiSystem& ui) { return itemOf(ui, "Icon")->corners[0].x > 250.0f; }},
        {"panel alpha", [](World& w) { w.find("Root/Panel")->getComponent<Panel>()->setAlpha(0.5f); },
         [](UiSystem& ui) { return itemOf(ui, "Icon")->color.a == 0.5f; }},
        {"depth", [&](World& w) { widget(w, "Root/Panel/Card/Icon")->setDepth(-5); },
         [](UiSystem& ui) { return ui.drawList().front().widget->gameObject().name() == "Icon"; }},
        {"object deactivated", [](World& w) { w.find("Root/Panel/Card/Icon")->setActive(false); },
         [](UiSystem& ui) { return itemOf(ui, "Icon") == nullptr; }},
        {"button switched off", [](World& w) { w.find("Root/Panel/Card/Icon")->getComponent<Button>()->setIsEnabled(false); },
         [](UiSystem& ui) { return !itemOf(ui, "Icon")->receiver; }},
        {"handler added", [](World& w) { w.find("Root/Panel/Card")->addComponent<Button>(); },
         [](UiSystem& ui) { return itemOf(ui, "Card")->receiver; }},
        {"screen size", [](World& w) { w.device().setScreenSize(2000, 1000); },
         [](UiSystem& ui) { return ui.roots().front().screenWidth == 2000.0f; }},
    };
    for (const LayoutChange& c : changes) {
        SceneObject& panel = world().createObject("Panel", &root());
        panel.addComponent<Panel>();
        Sprite& card = add<Sprite>("Card", &panel, {0, 0}, {200, 100});
        // Depth 1 puts the icon after the card, so it becomes the front item only when the depth
        // case lowers it to -5.
        Sprite& icon = add<Sprite>("Icon", &card.gameObject(), {-50, 0}, {40, 40}, 1);
        icon.gameObject().addComponent<Button>();
        Label& name = add<Label>("Name", &card.gameObject(), {20, 0}, {60, 30}, 2);
        // The width has to follow the text, or the longer text would leave the label at its given
        // 60 units.
        name.setOverflow(Overflow::ResizeFreely);
        name.setText("Lv.");
        stepFrames(2);
        // Guards against a condition that already holds, which would let a case pass without its
        // change reaching the list.
        ASSERT_FALSE(c.seen(ui())) << c.what;

        c.change(world());
        // One frame and no call to layout(): the frame has to notice the change by itself.
        stepFrames(1);
        EXPECT_TRUE(c.seen(ui())) << c.what;
        world().destroyImmediate(panel);
        // The screen belongs to the device and not to the destroyed panel, so the resized case
        // would otherwise carry over into a later one.
        world().device().setScreenSize(1080, 2340);
    }
}

// A pass after a change lays out only the subtrees that changed and keeps the rest from the pass before:
// each case must leave the same draw list, numbering included, as a full layout of every tree.
TEST_F(UiFixture, ALayoutAfterAChangeEqualsAFullLayout)
{
    const auto find = [](World& w, const char* path) { return w.find(path); };
    const std::vector<std::pair<const char*, std::function<void(World&)>>> changes = {
        {"a subtree before others moved", [&](World& w) { find(w, "Root/A")->transform().setLocalPosition({30, 40, 0}); }},
        {"a subtree with panels hidden", [&](World& w) { find(w, "Root/A")->setActive(false); }},
        {"siblings reordered", [&](World& w) { find(w, "Root/C")->transform().setAsFirstSibling(); }},
        {"siblings below a panel reordered", [&](World& w) { find(w, "Root/A/A2")->transform().setAsFirstSibling(); }},
        {"a sibling added before the others", [&](World& w) {
             // Made last and then put first, so every sibling after it gets a new place in the
             // order although none of them was touched.
             SceneObject& first = w.createObject("A0", find(w, "Root/A"));
             first.transform().setAsFirstSibling();
             first.addComponent<Sprite>().setDimensions(10, 10);
         }},
        {"an ancestor's clipping changed", [&](World& w) {
             find(w, "Root/A")->getComponent<Panel>()->setBaseClipRegion({0, 0, 60, 60});
         }},
        {"an ancestor's colour changed", [&](World& w) { find(w, "Root/B")->getComponent<Widget>()->setColor({1, 0, 0, 1}); }},
        {"a panel moved to the other root", [&](World& w) {
             find(w, "Root/B/B1")->transform().setParent(&find(w, "Other/D")->transform(), false);
         }},
        {"a widget in the other root moved", [&](World& w) { find(w, "Other/D/Dx")->transform().setLocalPosition({5, 5, 0}); }},
        {"a button switched off", [&](World& w) { find(w, "Root/A/A1")->getComponent<Button>()->setIsEnabled(false); }},
        {"a root switched on inside a tree", [&](World& w) { find(w, "Root/A")->addComponent<UiRoot>(); }},
        {"the other root switched off", [&](World& w) { find(w, "Other")->getComponent<UiRoot>()->setEnabled(false); }},
        {"a world-space tree became a root", [&](World& w) { find(w, "B")->addComponent<UiRoot>(); }},
        {"the other root's design height changed", [&](World& w) { find(w, "Other")->getComponent<UiRoot>()->setDesignHeight(900); }},
    };
    for (const auto& [what, change] : changes) {
        // Two roots with different design heights, so that a subtree kept or moved under the wrong
        // root would show in its corners or its root number.
        SceneObject& other = world().createObject("Other");
        other.addComponent<UiRoot>().setDesignHeight(720);
        // The trees differ in kind for the sake of the cases: A is a clipping panel with a nested
        // panel, B a plain widget with a panel below it, C a single panel, and D a panel under the
        // second root. Their panel depths differ too, so draw order is not simply creation order.
        // The paths in the table depend on these names.
        SceneObject& a = world().createObject("A", &root());
        Panel& aPanel = a.addComponent<Panel>();
        aPanel.setDepth(1);
        aPanel.setClipping(Clipping::Clip);
        Sprite& a1 = add<Sprite>("A1", &a, {10, 0}, {80, 40});
        a1.gameObject().addComponent<Button>();
        add<Sprite>("A1x", &a1.gameObject(), {5, 0}, {20, 20}, 1);
        SceneObject& a2 = world().createObject("A2", &a);
        a2.addComponent<Panel>();
        add<Sprite>("A2x", &a2, {-20, 0}, {30, 30});
        Sprite& b = add<Sprite>("B", nullptr, {0, 300}, {100, 100});
        SceneObject& b1 = world().createObject("B1", &b.gameObject());
        b1.addComponent<Panel>().setDepth(3);
        add<Sprite>("B1x", &b1, {0, 0}, {50, 50}).gameObject().addComponent<Button>();
        SceneObject& c = world().createObject("C", &root());
        c.addComponent<Panel>().setDepth(2);
        add<Sprite>("Cx", &c, {0, -300}, {60, 60});
        SceneObject& d = world().createObject("D", &other);
        d.addComponent<Panel>();
        add<Sprite>("Dx", &d, {0, 0}, {40, 40});
        stepFrames(2);
        // Two empty lists would compare equal, so the trees must be drawing something before the
        // comparison means anything.
        ASSERT_FALSE(ui().drawList().empty());

        change(world());
        stepFrames(1);
        // Taken as a copy, because layout() below fills the same list again and a reference would
        // end up comparing the list with itself.
        const std::vector<DrawItem> kept = ui().drawList();
        ui().layout();
        const std::vector<DrawItem>& full = ui().drawList();
        // The loop indexes both lists by the length of the first, so the sizes have to agree
        // before it starts.
        ASSERT_EQ(kept.size(), full.size()) << what;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const DrawItem& k = kept[i];
            const DrawItem& f = full[i];
            EXPECT_EQ(k.widget, f.widget) << what << " #" << i;
            for (int corner = 0; corner < 4; ++corner) {
                // Compared exactly and without a tolerance: a kept item must hold the very values
                // that a fresh computation gives.
                EXPECT_EQ(k.corners[corner], f.corners[corner]) << what << " #" << i;
            }
            EXPECT_EQ(k.color, f.color) << what << " #" << i;
            EXPECT_EQ(k.clipped, f.clipped) << what << " #" << i;
            EXPECT_EQ(k.clip, f.clip) << what << " #" << i;
            EXPECT_EQ(k.root, f.root) << what << " #" << i;
            EXPECT_EQ(k.receiver, f.receiver) << what << " #" << i;
            EXPECT_EQ(k.panelDepth, f.panelDepth) << what << " #" << i;
            EXPECT_EQ(k.panelOrder, f.panelOrder) << what << " #" << i;
            EXPECT_EQ(k.order, f.order) << what << " #" << i;
        }
        // The fixture's root outlives the case, so each tree is removed from it separately. D, and
        // B1 in the case that moved it there, go with the second root.
        world().destroyImmediate(a);
        world().destroyImmediate(b.gameObject());
        world().destroyImmediate(c);
        world().destroyImmediate(other);
        // Lets a frame take in the removals before the next case builds objects with the same
        // names.
        stepFrames(1);
    }
}

// A headless frame builds no draw list, yet places every anchored widget whose tree changed, as a full
// layout would: each case changes one input of a placement and reads the placements only.
TEST_F(UiFixture, EachFramePlacesTheAnchorsOfTheTreesThatChanged)
{
    // Half of the 590.8 units across, about 295.4. With the root centred on 0, its left edge lies
    // at minus this value.
    const float halfWidth = 1280.0f / 2340.0f * 1080.0f * 0.5f;
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        float barX;  // the bar's local x after the change and one frame
        // The tip is anchored 5 units from the root's left edge but stored relative to the bar.
        // While the bar sits on that edge the result is 5; with the bar moved in by 30 it is 5 -
        // 30 = -25.
        float tipX = 5.0f;
    };
    // The expected x is relative to the holder: moving it by 100 takes the bar to -295.4 - 100 =
    // -395.4 so that it stays on the root's edge. On the 2340 x 1080 screen half the width is
    // about 1386.7.
    const std::vector<Case> cases = {
        {"parent moved", [](World& w) { w.find("Root/Holder")->transform().setLocalPosition({100, 0, 0}); },
         -halfWidth - 100.0f},
        {"screen resized", [](World& w) { w.device().setScreenSize(2340, 1080); },
         -1280.0f / 1080.0f * 2340.0f * 0.5f},
        {"anchor changed", [](World& w) {
             w.find("Root/Holder/Bar")->getComponent<Widget>()->setAnchor(Side::Left, {AnchorTarget::Root, 0, 30});
         }, -halfWidth + 30.0f, -25.0f},
        {"anchored widget switched on", [](World& w) {
             // The bar is pushed off its place and switched off and on within one frame. It ends
             // in the state it began in, yet it has to be placed again.
             w.find("Root/Holder/Bar")->transform().setLocalPosition({7, 0, 0});
             w.find("Root/Holder/Bar")->getComponent<Widget>()->setEnabled(false);
             w.find("Root/Holder/Bar")->getComponent<Widget>()->setEnabled(true);
         }, -halfWidth},
    };
    for (const Case& c : cases) {
        SceneObject& holder = world().createObject("Holder", &root());
        // The child's widget is made first, so its parent's placement must come before it all the same.
        SceneObject& barObject = world().createObject("Bar", &holder);
        Widget& tip = add<Widget>("Tip", &barObject, {0, 0}, {10, 10});
        tip.setRawPivot(Pivot::Left);
        tip.setAnchor(Side::Left, {AnchorTarget::Root, 0, 5});
        Widget& bar = barObject.addComponent<Widget>();
        bar.setDimensions(50, 20);
        bar.setRawPivot(Pivot::Left);
        bar.setAnchor(Side::Left, {AnchorTarget::Root, 0, 0});
        stepFrames(1);
        ASSERT_NEAR(bar.transform().localPosition().x, -halfWidth, 1e-3f) << c.what;

        c.change(world());
        // Neither layout() nor drawList() is called in this test, so a placement can come only
        // from the frame itself.
        stepFrames(1);
        EXPECT_NEAR(bar.transform().localPosition().x, c.barX, 1e-3f) << c.what;
        EXPECT_NEAR(tip.transform().localPosition().x, c.tipX, 1e-3f) << c.what;
        world().destroyImmediate(holder);
        world().device().setScreenSize(1080, 2340);
        // Settles the removal and the restored screen size, so that the next case's first check
        // starts from the usual width.
        stepFrames(1);
    }
}

TEST_F(UiFixture, WidgetsUnderNoRootLieInWorldSpace)
{
    // Made without a parent, so no UI root stands above it.
    SceneObject& loose = world().createObject("Loose");
    loose.transform().setLocalPosition({100, 0, 0});
    Sprite& s = loose.addComponent<Sprite>();
    s.setDimensions(50, 50);
    int taps = 0;
    loose.addComponent<Button>().addOnClick([&] { ++taps; });
    // A widget under the UI root beside it, laid out by the root's pass.
    add<Sprite>("Card", nullptr, {-300, 0}, {80, 80}).gameObject().addComponent<Button>();
    const Vector2 p = *touch().screenPoint("Loose");
    // World space shares the scale of the UI root here: 100 units to the right of the screen's
    // centre at 540 are 182.8 pixels, so about 722.8.
    EXPECT_NEAR(p.x, 540.0f + 100.0f * 2340.0f / 1280.0f, 1e-2f);
    touch().tap("Loose");
    EXPECT_EQ(taps, 1);
    // Later passes find it again wherever it went.
    loose.transform().setLocalPosition({150, 0, 0});
    // No frame is stepped between the move and the tap, so the touch has to work with the new
    // place and not with the one from the last pass.
    touch().tap("Loose");
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(touch().canTap("Root/Card"));
}

// The camera stands at the origin and the target 10 units in front of it, so the target projects
// to the middle of the screen. The bar starts at 300, 300, well away from there, so a check
// against 0 fails if the follower did nothing.
class FollowerTest : public UiFixture {
protected:
    FollowerTest()
    {
        SceneObject& cam = world().createObject("MainCamera");
        // The tag is what lets the main camera be looked up; a later test finds this camera
        // through Camera::main().
        cam.setTag(Camera::MainCameraTag);
        cam.addComponent<Camera>();
        target = &world().createObject("Monster");
        target->transform().setPosition({0, 0, 10});
        hpBar = &add<Sprite>("HPBar", nullptr, {300, 300}, {100, 20});
        follower = &hpBar->gameObject().addComponent<ScreenFollower>();
        follower->setTarget(target);
    }

    SceneObject* target = nullptr;
    Sprite* hpBar = nullptr;
    ScreenFollower* follower = nullptr;
};

// Reads where the widget is when LateUpdate runs.
class LateProbe : public Component {
public:
    // The pointed-to vector belongs to the test and must outlive the component, which writes to it
    // every time LateUpdate runs.
    explicit LateProbe(Vector3* seen) : seen_(seen) {}
    void LateUpdate() override { *seen_ = transform().localPosition(); }

private:
    Vector3* seen_;
};

TEST_F(FollowerTest, TheFollowerPutsTheWidgetOverTheTargetBeforeLateUpdate)
{
    // An arbitrary start that no check accepts, so a probe that did not run makes the test fail.
    Vector3 seen(99, 99, 99);
    hpBar->gameObject().addComponent<LateProbe>(&seen);
    stepFrames(1);
    EXPECT_NEAR(seen.x, 0.0f, 1e-3f);
    EXPECT_NEAR(seen.y, 0.0f, 1e-3f);

    // Half the view's height up at depth 10: the top edge of the screen.
    const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    // The half height is 10 * tan(30 degrees), about 5.77. A target at half of that is halfway
    // from the centre to the top edge, so the widget belongs at 640 / 2 = 320.
    target->transform().setPosition({0, halfHeight * 0.5f, 10});
    stepFrames(1);
    EXPECT_NEAR(seen.y, 320.0f, 0.05f);
    EXPECT_TRUE(follower->isVisible());
}

TEST_F(FollowerTest, BehindTheCameraTheTargetIsInvisible)
{
    Sprite& child = add<Sprite>("Fill", &hpBar->gameObject(), {0, 0}, {90, 10});
    follower->setDisableIfInvisible(true);
    target->transform().setPosition({0, 0, -5});
    stepFrames(1);
    EXPECT_FALSE(follower->isVisible());
    // Read through activeSelf, so it shows that the follower switched off the child object itself.
    // The bar has to keep running, or it could not bring the child back below.
    EXPECT_FALSE(child.gameObject().activeSelf());
    target->transform().setPosition({0, 0, 5});
    stepFrames(1);
    EXPECT_TRUE(child.gameObject().activeSelf());
}

// A follower whose inputs stayed put keeps its place without placing again; any change of what the place
// is made of (the target while the bar was hidden, the camera, a new parent, a local position set by
// someone else) places it again.
TEST_F(FollowerTest, AStillFollowerIsPlacedAgainWhenAnythingItFollowsChanged)
{
    const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    const auto y = [&] { return hpBar->transform().localPosition().y; };
    stepFrames(1);
    EXPECT_NEAR(y(), 0.0f, 1e-3f);

    hpBar->gameObject().setActive(false);
    // The target moves while the bar is inactive, so the follower has to notice the difference
    // when it comes back, not at the moment of the move.
    target->transform().setPosition({0, halfHeight * 0.5f, 10});
    stepFrames(1);
    hpBar->gameObject().setActive(true);
    stepFrames(1);
    EXPECT_NEAR(y(), 320.0f, 0.05f);

    // The target and the camera are still here. The follower must see that its own transform no
    // longer holds the place it gave it.
    hpBar->transform().setLocalPosition({5, 5, 0});
    stepFrames(1);
    EXPECT_NEAR(y(), 320.0f, 0.05f);

    // Raises the camera to the target's height, so the target is straight ahead again and the bar
    // returns to 0.
    Camera::main(world())->transform().setPosition({0, halfHeight * 0.5f, 0});
    stepFrames(1);
    EXPECT_NEAR(y(), 0.0f, 1e-3f);

    SceneObject& holder = world().createObject("Holder", &root());
    holder.transform().setLocalPosition({0, 100, 0});
    // Takes in the new holder first, so that the next frame sees the change of parent alone.
    stepFrames(1);
    hpBar->transform().setParent(&holder.transform(), false);
    stepFrames(1);
    // The place on the screen is still the centre, but the new parent sits 100 units up, so the
    // local y has to make up for it.
    EXPECT_NEAR(y(), -100.0f, 1e-3f);
}

// Pooled bars are copies: a copy follows its own target while the original, switched off, stays put.
TEST_F(FollowerTest, ACopiedFollowerFollowsItsOwnTarget)
{
    // Runs the original once before it is copied, so the copy is taken from a follower that has
    // already been placed.
    stepFrames(1);
    SceneObject* copy = world().clone(hpBar->gameObject());
    ASSERT_NE(copy, nullptr);
    SceneObject& other = world().createObject("Other");
    const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    other.transform().setPosition({0, halfHeight * 0.5f, 10});
    // Replaces the target on the copy alone; the original keeps the monster.
    copy->getComponent<ScreenFollower>()->setTarget(&other);
    hpBar->gameObject().setActive(false);
    // Were the original still following, this would take it to -320. Being inactive it must stay
    // at 0, while the copy goes to 320 for its own target.
    target->transform().setPosition({0, -halfHeight * 0.5f, 10});
    stepFrames(1);
    EXPECT_NEAR(copy->transform().localPosition().y, 320.0f, 0.05f);
    EXPECT_NEAR(hpBar->transform().localPosition().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::ui::testing
