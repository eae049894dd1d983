// The game's additions to the widget toolkit: the two-list card drag, click-to-centre, the click
// animation, the held sprite animation, safe-area anchors and the streaming texture loader.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Atlas.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "framework/DataLoadManager.h"
#include "framework/UICenterOnClick.h"
#include "framework/UIClickAnimationController.h"
#include "framework/UIDragScrollView_Ex.h"
#include "framework/UISafeAreaOffsetController.h"
#include "framework/UISpriteAnimationEx.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

// Base for the widget tests. It sets up a UI root with a design height of 1280 and offers builders
// for widgets and clipped scroll views, whose positions are local to the given parent.
class UiExtensionsTest : public engine::testing::WorldTest {
protected:
    UiExtensionsTest()
    {
        SceneObject& r = world().createObject("Root");
        r.addComponent<ui::UiRoot>().setDesignHeight(1280);
    }
    // Looks the root up by name at each call and dereferences the result, so the object must exist
    // and keep the name Root.
    SceneObject& root() { return *world().find("Root"); }
    template <class W = ui::Widget>
    W& widget(const std::string& name, SceneObject& parent, Vector2 position, Vector2 size)
    {
        SceneObject& o = world().createObject(name, &parent);
        o.transform().setLocalPosition({position.x, position.y, 0.0f});
        W& w = o.addComponent<W>();
        w.setDimensions(size.x, size.y);
        return w;
    }
    // A clipping scroll view of the given size at a local position.
    ui::ScrollView& list(const std::string& name, SceneObject& parent, Vector2 position, Vector2 size, ui::Movement movement)
    {
        SceneObject& o = world().createObject(name, &parent);
        o.transform().setLocalPosition({position.x, position.y, 0.0f});
        ui::Panel& panel = o.addComponent<ui::Panel>();
        panel.setClipping(ui::Clipping::Clip);
        // The clip region is centred on the list's own origin, so a child at local (0, -300)
        // reaches the centre of the view when the list stands at y = 300.
        panel.setBaseClipRegion({0, 0, size.x, size.y});
        ui::ScrollView& view = o.addComponent<ui::ScrollView>();
        view.movement = movement;
        return view;
    }
};

// A horizontal pager of three pages; page 0 holds a vertical list of six cards, card 1 carries the drag.
class CardDragTest : public UiExtensionsTest {
protected:
    // Builds a vertical list inside a horizontal pager. Pages lie 400 apart, so centring page i
    // puts the pager at x = -400i. The 200-high inner list shows two of its six 100-high cards,
    // Card_0 at y = 50 and Card_1 at y = -50, which leaves the rest to scroll to.
    CardDragTest()
    {
        pager = &list("Pager", root(), {0, 0}, {400, 600}, ui::Movement::Horizontal);
        SceneObject& pages = world().createObject("Pages", &pager->gameObject());
        for (int i = 0; i < 3; ++i) {
            widget("Page_" + std::to_string(i), pages, {400.0f * i, 0}, {400, 600});
        }
        center = &pages.addComponent<ui::CenterOnChild>();
        // Centring starts switched off, so a test that finds it on knows that the drag or the
        // click did it.
        center->bCenterOn = false;  // as a template may hold it
        // Counts reported centrings, so a test can tell a snap to a page from a pager that merely
        // stopped moving.
        center->onCenter = [this](SceneObject&) { ++centred; };
        inner = &list("List", *world().find("Root/Pager/Pages/Page_0"), {0, 150}, {400, 200}, ui::Movement::Vertical);
        for (int i = 0; i < 6; ++i) {
            widget("Card_" + std::to_string(i), inner->gameObject(), {0, 50.0f - 100.0f * i}, {380, 100});
        }
        drag = &world().find("Root/Pager/Pages/Page_0/List/Card_1")->addComponent<UIDragScrollView_Ex>();
        stepFrames(1);  // the first frame runs the list search
    }

    float pagerX() const { return pager->transform().localPosition().x; }
    float listY() const { return inner->transform().localPosition().y; }

    ui::ScrollView* pager = nullptr;
    ui::ScrollView* inner = nullptr;
    ui::CenterOnChild* center = nullptr;
    UIDragScrollView_Ex* drag = nullptr;
    int centred = 0;
};

TEST_F(CardDragTest, TheFirstFrameFindsBothListsAndThePagingComponent)
{
    EXPECT_TRUE(drag->mStarted);
    EXPECT_TRUE(drag->mAutoFind);
    // scrollView_H holds the vertically moving inner list and scrollView_W the horizontally moving
    // pager. The same split returns in iDirection: 2 stands for the inner list, 1 for the pager
    // and 0 for undecided.
    EXPECT_EQ(drag->scrollView_H.get(), inner);
    EXPECT_EQ(drag->scrollView_W.get(), pager);
    EXPECT_EQ(drag->centerOn.get(), center);
    EXPECT_EQ(drag->mScroll.get(), inner);
    EXPECT_TRUE(drag->enabled());

    // Without a paging component above, the card's handler switches itself off.
    ui::ScrollView& solo = list("Solo", root(), {0, 0}, {400, 400}, ui::Movement::Vertical);
    UIDragScrollView_Ex& lone = widget("Card", solo.gameObject(), {0, 0}, {100, 100}).gameObject().addComponent<UIDragScrollView_Ex>();
    // The search runs in the first frame, so the handler can switch itself off only after this
    // step.
    stepFrames(1);
    EXPECT_FALSE(lone.enabled());
}

TEST_F(CardDragTest, ACopiedCardKeepsEveryFieldButThePressedState)
{
    // Puts the source into a state unlike a fresh one: pressed, decided, with a gesture sum and an
    // explicit panel. Fields that were merely reset would then show up in the table below.
    drag->OnPress(true);
    drag->OnDrag({0, 30});  // decided for the inner list
    drag->draggablePanel = pager;
    SceneObject& shelf = world().createObject("Shelf");
    shelf.setActive(false);  // the copy does not wake, so it shows its fields as copied
    SceneObject* made = world().clone(drag->gameObject(), &shelf);
    ASSERT_NE(made, nullptr);
    const UIDragScrollView_Ex& copy = *made->getComponent<UIDragScrollView_Ex>();

    const struct {
        const char* field;
        bool kept;
    } fields[] = {
        {"scrollView_W", copy.scrollView_W.get() == pager},
        {"scrollView_H", copy.scrollView_H.get() == inner},
        {"centerOn", copy.centerOn.get() == center},
        {"draggablePanel", copy.draggablePanel.get() == pager},
        {"mTrans", copy.mTrans == &drag->transform()},
        {"mScroll", copy.mScroll.get() == pager},
        {"mAutoFind", !copy.mAutoFind},
        {"mStarted", copy.mStarted},
        {"iDirection", copy.iDirection == 2},
        {"vTset2", copy.vTset2 == Vector2(0, 30)},
        {"enabled", copy.enabled()},
    };
    for (const auto& f : fields) {
        EXPECT_TRUE(f.kept) << f.field;
    }
    EXPECT_TRUE(drag->mPressed);
    // A press belongs to the card under the finger. If the copy took it over, it would count as
    // pressed without ever having been pressed itself.
    EXPECT_FALSE(copy.mPressed);
}

TEST_F(CardDragTest, TheFirstTenPixelsDecideForThePagerAndSwitchCentringOn)
{
    drag->OnPress(true);
    EXPECT_EQ(drag->mScroll.get(), pager);  // after the first press the pager is released on disable
    const float x0 = pagerX();
    const float y0 = listY();
    // (4, 1) + (4, 1) + (3, 0) = (11, 2): 11 - 2 = 9 is not above 10.
    for (const Vector2 d : {Vector2(-4, 1), Vector2(-4, 1), Vector2(-3, 0)}) {
        drag->OnDrag(d);
        EXPECT_EQ(drag->iDirection, 0);
        EXPECT_FLOAT_EQ(pagerX(), x0);
        EXPECT_FLOAT_EQ(listY(), y0);
    }
    EXPECT_FALSE(center->bCenterOn);
    drag->OnDrag({-2, 0});  // 13 - 2 = 11
    EXPECT_EQ(drag->iDirection, 1);
    // Choosing the pager also switches centring on, which is what lets the release further down
    // snap to a page.
    EXPECT_TRUE(center->bCenterOn);
    EXPECT_LT(pagerX(), x0);
    EXPECT_FLOAT_EQ(listY(), y0);
    const float x1 = pagerX();
    // Taken alone, this step has a clear vertical part, but the decision holds until the next
    // press, so the inner list stays where it is.
    drag->OnDrag({-40, 30});  // decided: the page list takes every later step
    EXPECT_LT(pagerX(), x1);
    EXPECT_FLOAT_EQ(listY(), y0);
    drag->OnPress(false);
    EXPECT_EQ(centred, 1);  // the released pager snaps to a page
}

TEST_F(CardDragTest, AVerticalGestureScrollsOnlyTheInnerListAndLeavesCentringOff)
{
    drag->OnPress(true);
    const float x0 = pagerX();
    const float y0 = listY();
    drag->OnDrag({0, 6});
    EXPECT_EQ(drag->iDirection, 0);
    drag->OnDrag({1, 6});  // 12 - 1 = 11
    EXPECT_EQ(drag->iDirection, 2);
    EXPECT_GT(listY(), y0);
    // Mostly horizontal, yet the gesture already belongs to the inner list: the pager must not
    // move and centring must stay off.
    drag->OnDrag({50, 5});
    EXPECT_FLOAT_EQ(pagerX(), x0);
    EXPECT_FALSE(center->bCenterOn);
    drag->OnPress(false);
    // About a second of frames, so that a late snap or leftover momentum in the pager would have
    // time to show.
    stepFrames(60);
    EXPECT_FLOAT_EQ(pagerX(), x0);
    EXPECT_EQ(centred, 0);

    // A new press starts a new, undecided gesture; wheel steps wait for the decision as drags do.
    drag->OnPress(true);
    EXPECT_EQ(drag->iDirection, 0);
    EXPECT_EQ(drag->vTset2, Vector2());
    const float y1 = listY();
    drag->OnScroll(1.0f);
    EXPECT_FLOAT_EQ(listY(), y1);
}

TEST_F(CardDragTest, DisablingThePressedCardReleasesThePager)
{
    drag->OnPress(true);
    drag->OnDrag({-30, 0});
    // Confirms the starting point; without a drag in progress the check after disabling would
    // prove nothing.
    ASSERT_TRUE(pager->isDragging());
    // A card can be disabled while the finger is still down, and then no release reaches it.
    // Disabling has to end the pager's drag itself and drop the reference, or the pager would stay
    // in its dragging state.
    drag->setEnabled(false);
    EXPECT_FALSE(pager->isDragging());
    EXPECT_FALSE(drag->mScroll);
}

TEST_F(CardDragTest, WithTheFlagOffTheCentringComponentNeitherMovesNorReports)
{
    int finished = 0;
    center->onFinished = [&] { ++finished; };
    // A direct request is held back by the flag too: the pager does not move, and neither onCenter
    // nor onFinished is called.
    center->CenterOn(world().find("Root/Pager/Pages/Page_1")->transform());
    stepFrames(120);
    EXPECT_FLOAT_EQ(pagerX(), 0.0f);
    EXPECT_EQ(centred, 0);
    EXPECT_EQ(finished, 0);
}

TEST_F(CardDragTest, ClickingAPageSwitchesCentringOnAndCentresIt)
{
    UICenterOnClick& click = world().find("Root/Pager/Pages/Page_1")->addComponent<UICenterOnClick>();
    // The click switches the flag on before the centring can take effect, since a request with the
    // flag off is ignored. Page 1 lies at x = 400, so the pager ends at -400.
    click.OnClick();
    EXPECT_TRUE(center->bCenterOn);
    stepFrames(240);
    EXPECT_NEAR(pagerX(), -400.0f, 0.5f);
    EXPECT_EQ(centred, 1);

    // A disabled centring component only gets its flag set.
    center->setEnabled(false);
    center->bCenterOn = false;
    world().find("Root/Pager/Pages/Page_2")->addComponent<UICenterOnClick>().OnClick();
    EXPECT_TRUE(center->bCenterOn);
    stepFrames(240);
    EXPECT_NEAR(pagerX(), -400.0f, 0.5f);
    EXPECT_EQ(centred, 1);
}

TEST_F(UiExtensionsTest, CentringOnRequestAddsACentringComponentAndRemovesItselfWhenDone)
{
    ui::ScrollView& solo = list("Solo", root(), {0, 0}, {400, 300}, ui::Movement::Vertical);
    for (int i = 0; i < 6; ++i) {
        widget("Item_" + std::to_string(i), solo.gameObject(), {0, -100.0f * i}, {380, 100});
    }
    SceneObject& item = *world().find("Root/Solo/Item_3");
    UICenterOnClick& click = item.addComponent<UICenterOnClick>();
    // The list has no centring component yet, so the call adds one to the scroll view's object and
    // starts it with the flag on.
    click.OnClick_byCenterOnChild();
    ui::CenterOnChild* added = solo.gameObject().getComponent<ui::CenterOnChild>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->enabled());
    EXPECT_TRUE(added->bCenterOn);
    stepFrames(300);
    // Item 3 lies at y = -300, so the list has to move up by 300.
    EXPECT_NEAR(solo.transform().localPosition().y, 300.0f, 0.5f);  // item 3 at the view's centre
    // When the movement ends, the added component stays on the list but disabled, while the click
    // handler is removed from the item. The handler is looked up again because the reference click
    // no longer refers to a live component.
    EXPECT_FALSE(added->enabled());
    EXPECT_EQ(item.getComponent<UICenterOnClick>(), nullptr);
}

TEST_F(UiExtensionsTest, ClickToCentreWithoutCentringUsesTheClippingPanelsSpring)
{
    ui::ScrollView& solo = list("Solo", root(), {10, 0}, {400, 300}, ui::Movement::Vertical);
    for (int i = 0; i < 6; ++i) {
        widget("Item_" + std::to_string(i), solo.gameObject(), {0, -100.0f * i}, {380, 100});
    }
    // Without a centring component above, the click falls back to a spring on the clipping panel.
    // Item 2 lies at y = -200, so the list settles at 200.
    world().find("Root/Solo/Item_2")->addComponent<UICenterOnClick>().OnClick();
    ASSERT_NE(solo.gameObject().getComponent<ui::SpringPanel>(), nullptr);
    stepFrames(300);
    EXPECT_NEAR(solo.transform().localPosition().y, 200.0f, 0.5f);
    EXPECT_FLOAT_EQ(solo.transform().localPosition().x, 10.0f);  // the list cannot move sideways

    // No centring component and no clipping panel above: nothing happens.
    SceneObject& loose = widget("Loose", root(), {0, 0}, {50, 50}).gameObject();
    loose.addComponent<UICenterOnClick>().OnClick();
    // Searches the world's objects, because a spring added to the wrong one, such as the root,
    // would not show on the loose widget itself.
    for (SceneObject* o : world().allObjects(true)) {
        if (o != &solo.gameObject()) {
            EXPECT_EQ(o->getComponent<ui::SpringPanel>(), nullptr) << o->name();
        }
    }
}

TEST_F(UiExtensionsTest, TheClickAnimationPlaysAFrameLaterAroundTheBaseScale)
{
    ui::Widget& button = widget("Button", root(), {0, 0}, {100, 50});
    engine::ClipPlayer& player = button.gameObject().addComponent<engine::ClipPlayer>();
    engine::AnimationClip clip;
    clip.name = "Click";
    clip.length = 0.5f;
    for (engine::ClipProperty p : {engine::ClipProperty::ScaleX, engine::ClipProperty::ScaleY, engine::ClipProperty::ScaleZ}) {
        // A linear rise from 1.0 to 1.2 over half a second, the same on the three axes.
        clip.curves.push_back({"", p, engine::AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 1.2f)});
    }
    player.addClip(std::make_shared<const engine::AnimationClip>(clip));
    player.setDefaultClip("Click");
    UIClickAnimationController& controller = button.gameObject().addComponent<UIClickAnimationController>();
    // The base scale is 2, and one frame is enough for the controller to apply it to the button
    // before any click.
    controller.fScale = 2.0f;
    stepFrames(1);
    EXPECT_EQ(button.transform().localScale(), Vector3(2, 2, 2));

    // Disabled first to show that the click enables the player by itself. The clip does not start
    // inside OnClick but at the end of the next frame, so isPlaying is still false right after the
    // call.
    player.setEnabled(false);
    controller.OnClick();
    EXPECT_EQ(controller.m_aniClick.get(), &player);
    EXPECT_TRUE(player.enabled());
    EXPECT_FALSE(player.isPlaying());
    stepFrames(1);  // played at the end of this frame
    EXPECT_TRUE(player.isPlaying());
    stepFrames(1);
    const float s = button.transform().localScale().x;
    // The clip's own value is barely above 1 at this point, so a result just over 2 shows that the
    // base scale is combined with it and not overwritten.
    EXPECT_GT(s, 2.0f);
    EXPECT_LT(s, 2.1f);
    stepFrames(60);
    EXPECT_FALSE(player.isPlaying());
    // A second of frames outlasts the half-second clip. The scale must return to the base and not
    // stay at the enlarged end value of the curve.
    EXPECT_EQ(button.transform().localScale(), Vector3(2, 2, 2));

    controller.setEnabled(false);
    EXPECT_FALSE(player.enabled());
}

class SpriteAnimationExTest : public UiExtensionsTest {
protected:
    // The five Run sprites are 10 to 14 wide, so the width tells which frame is shown; the two
    // Walk sprites serve the change of prefix. The object is inactive while the animation is
    // configured, so its first start already uses the rate, prefix and hold time set here.
    SpriteAnimationExTest()
    {
        auto atlas = std::make_shared<ui::Atlas>("Test");
        for (int i = 0; i < 5; ++i) {
            atlas->add({"Run_" + std::to_string(i), 10.0f + i, 10.0f});
        }
        atlas->add({"Walk_0", 20, 20});
        atlas->add({"Walk_1", 20, 20});
        sprite = &widget<ui::Sprite>("Runner", root(), {0, 0}, {10, 10});
        sprite->setAtlas(atlas);
        sprite->setSpriteName("Run_0");
        sprite->gameObject().setActive(false);
        anim = &sprite->gameObject().addComponent<UISpriteAnimationEx>();
        anim->Framerate = 10;
        anim->NamePreFix = "Run_";
        anim->m_fDelayTime = 2.0f;
    }
    // Frames until the animation reaches its last frame (at most `limit`).
    int framesToLastFrame(int limit = 60)
    {
        for (int n = 1; n <= limit; ++n) {
            stepFrames(1);
            if (anim->frameIndex() == 4) {
                return n;
            }
        }
        return -1;
    }
    ui::Sprite* sprite = nullptr;
    UISpriteAnimationEx* anim = nullptr;
};

TEST_F(SpriteAnimationExTest, TheLastFrameIsHeldThenTheRoundStartsAgain)
{
    sprite->gameObject().setActive(true);
    EXPECT_EQ(anim->frameIndex(), 0);
    const int toLast = framesToLastFrame();
    // Four steps of 0.1 s make 0.4 s, or 24 frames at 60 per second; one frame either way is
    // allowed for rounding.
    EXPECT_GE(toLast, 23);  // frames 1 to 4 follow 0.1 s apart
    EXPECT_LE(toLast, 25);
    EXPECT_TRUE(anim->bStop);
    EXPECT_EQ(sprite->spriteName(), "Run_4");
    EXPECT_FLOAT_EQ(sprite->width(), 14.0f);  // pixel snap
    // The hold lasts 2 s: after 1.9 s the last frame still stands, and 0.15 s more releases it.
    stepSeconds(1.9);
    EXPECT_EQ(anim->frameIndex(), 4);
    EXPECT_TRUE(anim->bStop);
    stepSeconds(0.15);
    EXPECT_FALSE(anim->bStop);
    EXPECT_LE(anim->frameIndex(), 1);
    EXPECT_TRUE(anim->isPlaying());
    // The countdown is filled up again for the next round; left at zero, the next last frame would
    // not be held.
    EXPECT_FLOAT_EQ(anim->m_fLocalDelayTime, 2.0f);
    EXPECT_GT(framesToLastFrame(), 20);  // a full round again

    // Enabling always restarts at the first frame.
    sprite->gameObject().setActive(false);
    sprite->gameObject().setActive(true);
    EXPECT_EQ(anim->frameIndex(), 0);
    EXPECT_FALSE(anim->bStop);
    EXPECT_EQ(sprite->spriteName(), "Run_0");
}

TEST_F(SpriteAnimationExTest, WithoutLoopItStaysOnTheLastFrameAfterTheHold)
{
    anim->Loop = false;
    sprite->gameObject().setActive(true);
    ASSERT_GT(framesToLastFrame(), 0);
    stepSeconds(2.2);
    EXPECT_FALSE(anim->isPlaying());
    // The index goes back to 0 while the sprite keeps the last picture, so frameIndex does not
    // tell what is on screen once the animation has ended.
    EXPECT_EQ(anim->frameIndex(), 0);
    EXPECT_EQ(sprite->spriteName(), "Run_4");
    stepSeconds(1.0);
    EXPECT_EQ(sprite->spriteName(), "Run_4");

    // Changing the prefix also rebuilds the frame list, which then holds Walk_0 and Walk_1 in
    // place of the five Run sprites.
    anim->ResetFramerate(20, "Walk_");
    EXPECT_EQ(anim->Framerate, 20);
    EXPECT_EQ(anim->framesPerSecond(), 20);
    EXPECT_EQ(anim->NamePreFix, "Walk_");
    EXPECT_EQ(anim->frameCount(), 2);
}

TEST_F(UiExtensionsTest, SafeAreaOffsetsReplaceTheAnchorsHeights)
{
    world().device().setScreenSize(1080, 2340);
    world().device().setSafeArea({0, 0, 1080, 2250});  // a 90-pixel notch at the top
    SceneObject& screen = world().createObject("Screen", &root());
    // Kept inactive until both anchor lists are filled, because the offsets are applied when the
    // controller wakes.
    screen.setActive(false);
    SceneObject& top = world().createObject("Top", &screen);
    top.transform().setLocalPosition({5, 600, 1});
    SceneObject& bottom = world().createObject("Bottom", &screen);
    bottom.transform().setLocalPosition({7, -600, 2});
    UISafeAreaOffsetController& c = screen.addComponent<UISafeAreaOffsetController>();
    c.m_listOffsetList_Top.emplace_back(&top);
    c.m_listOffsetList_Bottom.emplace_back(&bottom);
    screen.setActive(true);  // wakes now
    EXPECT_EQ(c.m_cUIRoot.get(), root().getComponent<ui::UiRoot>());
    // The new height replaces the old 600 and is not added to it. The safe part is 2250 / 2340 of
    // the 1280 design units, about 1230.77, and subtracting 1280 leaves -49.23, which is the
    // 90-pixel notch in design units.
    EXPECT_NEAR(top.transform().localPosition().y, 2250.0f / 2340.0f * 1280.0f - 1280.0f, 1e-3f);
    EXPECT_NEAR(top.transform().localPosition().y, -49.23f, 0.01f);
    EXPECT_FLOAT_EQ(top.transform().localPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(top.transform().localPosition().z, 1.0f);
    // The safe area begins at the lower screen edge, so the bottom anchor gets 0 in place of its
    // former -600.
    EXPECT_FLOAT_EQ(bottom.transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(bottom.transform().localPosition().x, 7.0f);

    // Outside any UI root nothing moves.
    SceneObject& loose = world().createObject("Loose");
    loose.setActive(false);
    SceneObject& anchor = world().createObject("Anchor", &loose);
    anchor.transform().setLocalPosition({0, 300, 0});
    // With no UI root among its parents, the controller has no design height to convert with, so
    // the anchor keeps its 300.
    loose.addComponent<UISafeAreaOffsetController>().m_listOffsetList_Top.emplace_back(&anchor);
    loose.setActive(true);
    EXPECT_FLOAT_EQ(anchor.transform().localPosition().y, 300.0f);
}

TEST_F(UiExtensionsTest, StreamingTexturesReachTheirWidget)
{
    engine::testing::TempFolder assets;
    world().resources().setAssetsFolder(assets.path());
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the load is requested.
    std::ofstream(assets.path() / "banner.png") << "picture";
    DataLoadManager* manager = DataLoadManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "DataLoadManager");
    EXPECT_EQ(DataLoadManager::Instance(), manager);

    ui::TextureWidget& texture = widget<ui::TextureWidget>("Banner", root(), {0, 0}, {100, 100});
    manager->Load_Texure_fromStreamingAsset(&texture, "banner.png");
    // The texture arrives some steps after the request, so the loop alternates world steps with
    // giving other threads a turn. The upper limit makes a load that never finishes end in a
    // failed check instead of an endless loop.
    for (int i = 0; i < 2000000 && texture.textureName().empty(); ++i) {
        world().step();
        std::this_thread::yield();
    }
    EXPECT_EQ(texture.textureName(), "file:/banner.png");

    // Once destroyed, the next use makes a new one.
    world().destroyImmediate(manager->gameObject());
    // Instance must not hand back the destroyed manager. The old pointer is not used again; the
    // new object is judged by its own state and name.
    DataLoadManager* again = DataLoadManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isDestroyed());
    EXPECT_EQ(again->gameObject().name(), "DataLoadManager");
}

}  // namespace
