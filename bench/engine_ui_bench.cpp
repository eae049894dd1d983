// Widget toolkit: a layout and hit-test pass over a full screen, and a long list dragged frame by frame.

#include <benchmark/benchmark.h>

#include <string>

#include "WidgetBuilder.h"
#include "engine/core/TransformMoves.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragScrollView.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTesting.h"

namespace {

using namespace engine;
using namespace engine::ui;

using engine::ui::bench::makeRoot;
using engine::ui::bench::widget;

/// `panels` panels of 25 cards, each card a frame with an icon, a label and a button (100 widgets a panel).
void buildCards(World& world, SceneObject& root, int panels)
{
    for (int p = 0; p < panels; ++p) {
        SceneObject& panelObject = world.createObject("Panel" + std::to_string(p), &root);
        panelObject.addComponent<Panel>().setDepth(p);
        for (int c = 0; c < 25; ++c) {
            const Vector2 at(-250.0f + 25.0f * static_cast<float>(c), -600.0f + 60.0f * static_cast<float>(p));
            Sprite& frame = widget<Sprite>(world, panelObject, "Card" + std::to_string(c), at, {120, 50}, 0);
            frame.setSpriteName("Mission_Frame01");
            widget<Sprite>(world, frame.gameObject(), "Icon", {-40, 0}, {40, 40}, 1).setSpriteName("relic_icon01");
            Label& label = widget<Label>(world, frame.gameObject(), "Name", {10, 0}, {70, 30}, 2);
            label.setText("[ffe400]Lv.[-] " + std::to_string(c));
            Sprite& button = widget<Sprite>(world, frame.gameObject(), "Button", {45, 0}, {30, 30}, 3);
            button.setSpriteName("Attendance_Button");
            button.gameObject().addComponent<Button>();
        }
    }
}

// 20 panels of 25 cards: 2,000 widgets.
void BM_LayoutAndHitTest2000Widgets(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    buildCards(world, root, 20);
    UiSystem& ui = world.system<UiSystem>();
    world.step();
    const RootSpace space = root.getComponent<UiRoot>()->space();
    long hits = 0;
    for (auto _ : state) {
        ui.layout();
        for (int i = 0; i < 10; ++i) {
            const Vector2 p = space.rootToScreen({-250.0f + 60.0f * static_cast<float>(i), -600.0f + 120.0f * static_cast<float>(i)});
            hits += ui.hitTest(p) != nullptr ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["widgets"] = static_cast<double>(ui.widgetCount());
}
BENCHMARK(BM_LayoutAndHitTest2000Widgets)->Unit(benchmark::kMicrosecond);

// Whole frames of a screen of N widgets where nothing changes. range(0): widgets (a multiple of 100).
void BM_LayoutUnchanged(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    buildCards(world, root, static_cast<int>(state.range(0) / 100));
    world.step();
    world.step();
    for (auto _ : state) {
        world.step();
    }
    state.counters["widgets"] = static_cast<double>(world.system<UiSystem>().widgetCount());
}
BENCHMARK(BM_LayoutUnchanged)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Frames of a 2,000-widget screen where one label's text changes each frame.
void BM_LayoutOneLabelChanges(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    buildCards(world, root, 20);
    world.step();
    Label* label = world.find("Root/Panel3/Card4/Name")->getComponent<Label>();
    int i = 0;
    for (auto _ : state) {
        label->setText("[ffe400]Lv.[-] " + std::to_string(++i));
        world.step();
    }
}
BENCHMARK(BM_LayoutOneLabelChanges)->Unit(benchmark::kMicrosecond);

// The automatic player's check before a tap, each frame: `change`, a frame, then whether a touch at a
// button's centre reaches it (a layout of what changed and a hit test).
template <class Change>
void measureCanTap(benchmark::State& state, World& world, Change change,
                   const std::string& button = "Root/Panel19/Card7/Button")
{
    UiTesting ui(world);
    long taps = 0;
    for (auto _ : state) {
        change();
        world.step();
        taps += ui.canTap(button) ? 1 : 0;
    }
    benchmark::DoNotOptimize(taps);
}

// On a 2,000-widget screen where one label changes each frame.
void BM_CanTapWhileOneLabelChanges(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    buildCards(world, root, 20);
    world.step();
    Label* label = world.find("Root/Panel3/Card4/Name")->getComponent<Label>();
    int i = 0;
    measureCanTap(state, world, [&] { label->setText("[ffe400]Lv.[-] " + std::to_string(++i)); });
}
BENCHMARK(BM_CanTapWhileOneLabelChanges)->Unit(benchmark::kMicrosecond);

// As above while one panel of 100 widgets slides a little each frame: its cards did not change, only
// the placement they inherit.
void BM_CanTapWhileAPanelMoves(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    buildCards(world, root, 20);
    world.step();
    Transform& panel = world.find("Root/Panel3")->transform();
    int i = 0;
    measureCanTap(state, world, [&] { panel.setLocalPosition({static_cast<float>(++i % 7), 0.0f, 0.0f}); });
}
BENCHMARK(BM_CanTapWhileAPanelMoves)->Unit(benchmark::kMicrosecond);

// As above while the 2,000 widgets slide together under one moving parent (a menu sliding in): nothing
// below it changed, every placement it passes down did.
void BM_CanTapWhileAllPanelsSlide(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    SceneObject& pages = world.createObject("Pages", &root);
    buildCards(world, pages, 20);
    world.step();
    int i = 0;
    measureCanTap(
        state, world, [&] { pages.transform().setLocalPosition({static_cast<float>(++i % 7), 0.0f, 0.0f}); },
        "Root/Pages/Panel19/Card7/Button");
}
BENCHMARK(BM_CanTapWhileAllPanelsSlide)->Unit(benchmark::kMicrosecond);

// As above while a side screen with its own UI root opens and closes each frame over the 2,000 widgets.
void BM_CanTapWhileASideRootComesAndGoes(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    buildCards(world, root, 20);
    SceneObject& side = world.createObject("Side");
    side.addComponent<UiRoot>();
    widget<Sprite>(world, side, "Frame", {0, 0}, {300, 200}, 0).gameObject().addComponent<Button>();
    world.step();
    bool open = true;
    measureCanTap(state, world, [&] {
        open = !open;
        side.setActive(open);
    });
}
BENCHMARK(BM_CanTapWhileASideRootComesAndGoes)->Unit(benchmark::kMicrosecond);

// A wrapped label of some 1,500 characters (a quest text, a description) laid out again as its text
// changes each frame.
void BM_LabelWrapsALongText(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    Label& label = widget<Label>(world, root, "Text", {0, 0}, {400, 2000}, 0);
    label.setOverflow(Overflow::ResizeHeight);
    std::string text;
    for (int i = 0; i < 150; ++i) {
        text += "[ffe400]word[-] " + std::to_string(i) + " longer ";
    }
    int i = 0;
    float height = 0.0f;
    for (auto _ : state) {
        label.setText(text + std::to_string(++i));
        height += label.height();
    }
    benchmark::DoNotOptimize(height);
}
BENCHMARK(BM_LabelWrapsALongText)->Unit(benchmark::kMicrosecond);

// A pager's spring moving a page of 2,000 widgets frame by frame while a reader of the move list (as
// physics is) reads it each frame, and a character it follows moves too. Arg 1 follows every widget as
// well: the cost of the list when it took every moved transform.
void BM_SpringMovesAPageOf2000Widgets(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    SceneObject& page = world.createObject("Page", &root);
    buildCards(world, page, 20);
    SceneObject& character = world.createObject("Character");
    TransformMoves::setFollowed(character.transform(), true);
    if (state.range(0) != 0) {
        for (SceneObject* o : world.allObjects(true)) {
            TransformMoves::setFollowed(o->transform(), true);
        }
    }
    world.step();
    TransformMoves::Reader reader(world.transformMoves());
    SpringPanel& spring = SpringPanel::Begin(page, {-720, 0, 0}, 8.0f);
    float x = 0.0f;
    long read = 0;
    for (auto _ : state) {
        if (!spring.enabled()) {
            SpringPanel::Begin(page, page.transform().localPosition().x < 0.0f ? Vector3{} : Vector3{-720, 0, 0}, 8.0f);
        }
        spring.advance(1.0f / 60.0f);
        character.transform().setPosition({x += 0.01f, 0, 0});
        reader.read([&](Transform&) { ++read; });
    }
    benchmark::DoNotOptimize(read);
}
BENCHMARK(BM_SpringMovesAPageOf2000Widgets)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A vertical list of 500 cards (frame, icon and label each) dragged for 60 frames, then released.
void BM_ScrollView500CardsDrag60Frames(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    SceneObject& root = makeRoot(world);
    SceneObject& list = world.createObject("List", &root);
    Panel& panel = list.addComponent<Panel>();
    panel.setClipping(Clipping::Clip);
    panel.setBaseClipRegion({0, 0, 600, 1000});
    ScrollView& view = list.addComponent<ScrollView>();
    view.movement = Movement::Vertical;
    SceneObject& content = world.createObject("Grid", &list);
    content.transform().setLocalPosition({0, 450, 0});
    Grid& grid = content.addComponent<Grid>();
    grid.arrangement = Arrangement::Vertical;
    grid.cellHeight = 110;
    for (int c = 0; c < 500; ++c) {
        Sprite& card = widget<Sprite>(world, content, "Card" + std::to_string(c), {0, 0}, {560, 100}, 0);
        card.setSpriteName("Mission_Frame02");
        card.gameObject().addComponent<DragScrollView>();
        widget<Sprite>(world, card.gameObject(), "Icon", {-220, 0}, {80, 80}, 1).setSpriteName("relic_icon02");
        widget<Label>(world, card.gameObject(), "Text", {40, 0}, {380, 60}, 2).setText("Card " + std::to_string(c));
    }
    grid.Reposition();
    world.step();
    InputSystem& input = world.system<InputSystem>();
    const Vector2 start = root.getComponent<UiRoot>()->space().rootToScreen({0, 0});
    for (auto _ : state) {
        input.injectPointerDown(0, start);
        world.step();
        for (int f = 1; f <= 60; ++f) {
            input.injectPointerMove(0, start + Vector2(0.0f, 12.0f * static_cast<float>(f)));
            world.step();
        }
        input.injectPointerUp(0, start + Vector2(0.0f, 720.0f));
        world.step();
        state.PauseTiming();
        view.ResetPosition();
        state.ResumeTiming();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 62.0,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollView500CardsDrag60Frames)->Unit(benchmark::kMillisecond);

}  // namespace
