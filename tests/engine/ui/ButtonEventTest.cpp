// Buttons, event lists and dispatch by hit test, driven by path through UiTesting.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonSound.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

namespace engine::ui::testing {
namespace {

// Taps, holds, drags and scrolls on scene objects named by path, then checks which handlers ran,
// how often and in what order. The fixture puts one button in a panel of depth 10 and counts its
// clicks, so a test can add handlers and compare the counter before and after. Touches are aimed
// at a place on screen and land on whatever receives them there, which is why several tests stack
// a second widget over or under the button. Later tests follow a click on into the audio mixer,
// where the number of records shows whether a sound was started.
class ButtonTest : public UiFixture {
protected:
    ButtonTest()
    {
        SceneObject& popup = world().createObject("Popup", &root());
        popup.addComponent<Panel>().setDepth(10);
        okWidget = &add<Sprite>("Button_OK", &popup, {0, -172}, {160, 64});
        ok = &okWidget->gameObject().addComponent<Button>();
        ok->addOnClick([this] { ++clicks; });
    }

    // Both pointers refer to objects held by the world and dangle once the button's object is
    // destroyed.
    Sprite* okWidget = nullptr;
    Button* ok = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapByPathRunsTheClickListOnce)
{
    EXPECT_TRUE(touch().tap("Root/Popup/Button_OK"));
    EXPECT_EQ(clicks, 1);
    // The extra frames would expose a click that is queued and delivered a second time after the
    // tap has returned.
    stepFrames(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClickThatDestroysItsOwnButtonEndsTheTapCleanly)
{
    // A list card that removes itself on click: the release must not touch the freed object.
    ok->addOnClick([this] { world().destroyImmediate(okWidget->gameObject()); });
    // The tap still counts as delivered, although its target is gone by the time it returns. From
    // here on okWidget and ok must not be used.
    EXPECT_TRUE(touch().tap("Root/Popup/Button_OK"));
    // The constructor's counter was added first, so it runs before the action that destroys the
    // button.
    EXPECT_EQ(clicks, 1);
    stepFrames(2);
    EXPECT_FALSE(touch().canTap("Root/Popup/Button_OK"));
}

TEST_F(ButtonTest, ABadPathIsAnErrorAndTapsNothing)
{
    EXPECT_FALSE(touch().tap("Root/Popup/Button_Missing"));
    EXPECT_EQ(clicks, 0);
    // A failed lookup logs one line, not one for each phase of the tap.
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(ButtonTest, ABlockerAboveSwallowsTheTap)
{
    // Panel depth 100 puts the blocker in front of the popup's 10, whatever the depths of the
    // widgets inside.
    SceneObject& blockerRoot = world().createObject("DontTouch", &root());
    blockerRoot.addComponent<Panel>().setDepth(100);
    Widget& blocker = add<Widget>("Catcher", &blockerRoot, {0, 0}, {0, 0});
    // The widget is created with no size; anchoring all four sides to the root with zero offsets
    // stretches it over the whole screen, and so over the button.
    blocker.setAnchors(AnchorTarget::Root, 0, 0, 0, 0);
    // A plain widget takes no touch by itself, so without this the tap would reach the button.
    blocker.setTouchable(true);

    EXPECT_FALSE(touch().canTap("Root/Popup/Button_OK"));
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(clicks, 0);

    // Hiding the panel's object takes the catcher out of the hit test, and the same tap now
    // arrives.
    blockerRoot.setActive(false);
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ADisabledButtonRunsNothingAndLetsTouchesThrough)
{
    int behind = 0;
    // The card is centred on the same point as the button and is larger, so it covers every point
    // where the button can be tapped.
    Sprite& card = add<Sprite>("Card", nullptr, {0, -172}, {400, 200});
    card.gameObject().addComponent<Button>().addOnClick([&] { ++behind; });

    // With isEnabled off the button also leaves the hit test: the tap aimed at its place lands on
    // the card, and behind goes from 0 to 1.
    ok->setIsEnabled(false);
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 1);

    ok->setIsEnabled(true);
    // This switches off the component itself while isEnabled stays on. Either switch alone is
    // enough to stop the click list.
    ok->setEnabled(false);
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TheClickListCanBeClearedAndAppended)
{
    std::vector<std::string> ran;
    // This also drops the counter added by the fixture, so the test reads ran instead of clicks.
    ok->clearOnClick();
    ok->addOnClick([&] { ran.push_back("first"); });
    ok->addOnClick([&] { ran.push_back("second"); });
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

    // An action that rebuilds its own list runs once; the new list runs from the next click on.
    ok->setOnClick([&] {
        ran.push_back("rebuild");
        ok->setOnClick([&] { ran.push_back("new"); });
    });
    // The first tap adds only "rebuild", as setOnClick replaced "first" and "second". The second
    // tap adds only "new", as the running action has replaced itself.
    touch().tap("Root/Popup/Button_OK");
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "rebuild", "new"}));
}

TEST_F(ButtonTest, PressAndHoldReportsPressHoldThenRelease)
{
    std::vector<std::string> seen;
    EventListener& l = EventListener::Get(okWidget->gameObject());
    l.onPress.push_back([&](SceneObject&, bool down) { seen.push_back(down ? "press(true)" : "press(false)"); });
    l.onHold.push_back([&](SceneObject&) { seen.push_back("hold"); });

    // The hold event comes while the finger is still down, so it must stand between the two press
    // reports.
    touch().hold("Root/Popup/Button_OK", 1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"press(true)", "hold", "press(false)"}));

    // A short press sends no hold.
    seen.clear();
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(seen, (std::vector<std::string>{"press(true)", "press(false)"}));
}

TEST_F(ButtonTest, EventsCarryTheSenderObject)
{
    // This widget gets no Button, so its click is reported through the listener alone.
    Sprite& cancel = add<Sprite>("Button_No", world().find("Root/Popup"), {200, -172}, {160, 64});
    std::vector<std::string> senders;
    auto record = [&](SceneObject& sender) { senders.push_back(sender.name()); };
    EventListener::Get(okWidget->gameObject()).onClick.push_back(record);
    EventListener::Get(cancel.gameObject()).onClick.push_back(record);

    touch().tap("Root/Popup/Button_No");
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(senders, (std::vector<std::string>{"Button_No", "Button_OK"}));
}

TEST_F(ButtonTest, ADragReportsItsDeltasAndIsNoClick)
{
    std::vector<std::string> seen;
    Vector2 sum;
    EventListener& l = EventListener::Get(okWidget->gameObject());
    l.onDragStart.push_back([&](SceneObject&) { seen.push_back("start"); });
    // Only the sum of the deltas is checked, so the drag may be split into moves in any way as
    // long as nothing is lost or counted twice.
    l.onDrag.push_back([&](SceneObject&, Vector2 d) { sum += d; });
    l.onDragEnd.push_back([&](SceneObject&) { seen.push_back("end"); });
    l.onClick.push_back([&](SceneObject&) { seen.push_back("click"); });

    touch().drag("Root/Popup/Button_OK", {30, -12}, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "end"}));
    EXPECT_NEAR(sum.x, 30.0f, 1e-4f);
    EXPECT_NEAR(sum.y, -12.0f, 1e-4f);
    // The button's own click list must stay silent too, not just the listener's onClick.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DoubleClickAndWheelReachTheWidget)
{
    int doubles = 0;
    float wheel = 0.0f;
    EventListener& l = EventListener::Get(okWidget->gameObject());
    l.onDoubleClick.push_back([&](SceneObject&) { ++doubles; });
    l.onScroll.push_back([&](SceneObject&, float steps) { wheel += steps; });

    touch().doubleTap("Root/Popup/Button_OK");
    // Both taps of a double tap count as ordinary clicks; the double click comes on top of them.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(doubles, 1);

    // The pause keeps the next tap from pairing with the last one, so doubles stays at 1.
    stepSeconds(1.0);
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(doubles, 1);

    touch().scroll("Root/Popup/Button_OK", -2.0f);
    EXPECT_FLOAT_EQ(wheel, -2.0f);
}

// Which of two overlapping buttons takes the tap.
struct DepthCase {
    const char* name;
    // The "lower" fields belong to First and the "upper" ones to Second. They don't say which is
    // in front: in PanelDepthBeatsWidgetDepth First has panel depth 5 against 1 and wins, though
    // its widget depth is 0 against 9.
    int lowerPanel;
    int lowerDepth;
    int upperPanel;
    int upperDepth;
    const char* winner;
};

class DepthOrderTest : public UiFixture, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthOrderTest, TheTopmostReceiverTakesTheTouch)
{
    const DepthCase c = GetParam();
    SceneObject& a = world().createObject("A", &root());
    a.addComponent<Panel>().setDepth(c.lowerPanel);
    // Equal panel depths put both widgets in one panel, where widget depth decides.
    SceneObject& b = c.lowerPanel == c.upperPanel ? a : world().createObject("B", &root());
    if (&b != &a) {
        b.addComponent<Panel>().setDepth(c.upperPanel);
    }
    std::string hit;
    // First spans x from -100 to 100 and Second from -50 to 150, so the tap at x = 25 lies inside
    // both and depth alone decides.
    Sprite& first = add<Sprite>("First", &a, {0, 0}, {200, 200}, c.lowerDepth);
    Sprite& second = add<Sprite>("Second", &b, {50, 0}, {200, 200}, c.upperDepth);
    first.gameObject().addComponent<Button>().addOnClick([&] { hit = "First"; });
    second.gameObject().addComponent<Button>().addOnClick([&] { hit = "Second"; });
    // A label on top of both takes no touch.
    add<Widget>("Caption", &b, {25, 0}, {300, 300}, 99);

    // The widgets are new, so layout runs before a root position is turned into the screen
    // position that tapAt takes.
    ui().layout();
    touch().tapAt(ui().roots()[0].rootToScreen({25, 0}));
    EXPECT_EQ(hit, c.winner);
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DepthOrderTest,
                         ::testing::Values(DepthCase{"HigherWidgetDepth", 0, 0, 0, 1, "Second"},
                                           DepthCase{"LowerWidgetDepth", 0, 5, 0, 1, "First"},
                                           DepthCase{"PanelDepthBeatsWidgetDepth", 5, 0, 1, 9, "First"},
                                           DepthCase{"UpperPanelWins", 1, 9, 5, 0, "Second"}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return info.param.name; });

TEST_F(ButtonTest, AWidgetOutsideItsPanelsClippingIsNotHit)
{
    Panel& list = world().createObject("List", &root()).addComponent<Panel>();
    list.setClipping(Clipping::Clip);
    // The region is a centre and a size, so it shows y from 200 to 400. "In" spans 250 to 350 and
    // lies inside; "Out" spans 450 to 550 and lies wholly outside.
    list.setBaseClipRegion({0, 300, 400, 200});
    int inside = 0;
    int outside = 0;
    add<Sprite>("In", &list.gameObject(), {0, 300}, {100, 100}).gameObject().addComponent<Button>().addOnClick(
        [&] { ++inside; });
    add<Sprite>("Out", &list.gameObject(), {0, 500}, {100, 100}).gameObject().addComponent<Button>().addOnClick(
        [&] { ++outside; });

    touch().tap("Root/List/In");
    touch().tap("Root/List/Out");
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(outside, 0);
}

TEST_F(ButtonTest, TheClickSoundPlaysThroughTheMixerUnlessSwitchedOffOrMuted)
{
    ButtonSound& sound = okWidget->gameObject().addComponent<ButtonSound>();
    sound.setClip(AudioClip::Make("Click", 0.2f));
    sound.volume = 0.8f;
    RecordingMixer& mixer = *world().system<AudioSystem>().recording();

    touch().tap("Root/Popup/Button_OK");
    ASSERT_EQ(mixer.records().size(), 1u);
    EXPECT_EQ(mixer.records()[0].play.clip, "Click");
    EXPECT_FLOAT_EQ(mixer.records()[0].play.volume, 0.8f);
    EXPECT_TRUE(mixer.records()[0].play.oneShot);

    sound.setEnabled(false);
    touch().tap("Root/Popup/Button_OK");
    // The count stays at 1 because a disabled sound component adds no record.
    EXPECT_EQ(mixer.records().size(), 1u);

    // The game's mute rule silences in-game sounds while a menu is open.
    sound.setEnabled(true);
    sound.bInGame = true;
    // The rule is handed the sound's bInGame flag, and returning true silences it.
    ui().sound().setMuteRule([](bool inGame) { return inGame; });
    touch().tap("Root/Popup/Button_OK");
    EXPECT_EQ(mixer.records().size(), 1u);
    // All three taps clicked: switching off or muting the sound leaves the click itself alone.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, TheSameClipIsNotStartedTwiceWithinATenthOfASecond)
{
    const auto clip = AudioClip::Make("Click", 0.2f);
    RecordingMixer& mixer = *world().system<AudioSystem>().recording();
    // play returns 0 when nothing was started and a nonzero value otherwise.
    EXPECT_NE(ui().sound().play(clip), 0);
    stepFrames(3);  // 0.05 s
    EXPECT_EQ(ui().sound().play(clip), 0);
    stepFrames(3);
    // This is 0.1 s after the first play but only 0.05 s after the refused one, so a refused call
    // must not restart the waiting time.
    EXPECT_NE(ui().sound().play(clip), 0);
    // Too quiet after the global volume: nothing.
    ui().sound().setGlobalVolume(0.01f);
    // Ten frames pass the repeat limit, so the low volume is the only reason left for the 0 below.
    stepFrames(10);
    EXPECT_EQ(ui().sound().play(clip), 0);
    EXPECT_EQ(mixer.records().size(), 2u);
}

}  // namespace
}  // namespace engine::ui::testing
