// The on-screen stick: knob limits, recentring, the press message, fades, the relay and the spring.

#include <gtest/gtest.h>

#include <vector>

#include "combat/actions/PC_Controller.h"
#include "combat/actions/UIJoystick.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTesting.h"
#include "framework/VoEventSGT.h"

namespace {

using engine::Vector2;
using engine::Vector3;

/// Counts the press messages it receives.
class PressReceiver : public engine::Component {
public:
    int presses = 0;
    // The stick sends its message by name, so this string has to equal the one a test puts in
    // doubleTabMethodeName.
    PressReceiver() { addMethod("OnStickPress", &PressReceiver::Pressed); }
    void Pressed() { ++presses; }
};

// Most tests call PressAt, DragTo and Release on the stick themselves, which leaves out the touch
// system; the last one sends real touches through the UI. Make wires a stick completely before it
// wakes, and time passes only when a test steps it.
class UIJoystickTest : public engine::testing::WorldTest {
protected:
    struct Parts {
        UIJoystick* stick = nullptr;
        engine::SceneObject* base = nullptr;
        engine::SceneObject* knob = nullptr;
        engine::ui::Sprite* baseSprite = nullptr;
        engine::ui::Sprite* knobSprite = nullptr;
    };

    /// A stick whose base (centred) holds the knob; both widgets fade. Wakes at once unless `relay` is set
    /// first (then call Wake).
    Parts Make(const char* name, Vector3 centre, engine::SceneObject* relay = nullptr)
    {
        Parts p;
        engine::SceneObject& root = world().createObject(name);
        // The root stays inactive while it is wired, so the stick wakes with its target, its
        // widget lists and its relay already in place.
        root.setActive(false);
        p.base = &world().createObject("Base", &root);
        p.base->transform().setPosition(centre);
        p.baseSprite = &p.base->addComponent<engine::ui::Sprite>();
        p.knob = &world().createObject("Knob", p.base);
        p.knobSprite = &p.knob->addComponent<engine::ui::Sprite>();
        p.stick = &root.addComponent<UIJoystick>();
        p.stick->target = p.knob;
        p.stick->widgetsToFade = {engine::Ref<engine::ui::Widget>(p.baseSprite), engine::Ref<engine::ui::Widget>(p.knobSprite)};
        p.stick->widgetsToCenter = {engine::Ref<engine::SceneObject>(p.base)};
        // Has to be set before the root goes active: RelayJoyStick is resolved from it by the time
        // Make returns.
        p.stick->RelayTarget = relay;
        root.setActive(true);
        return p;
    }

    // The knob is a child of the base, so its local position is its offset from the stick's
    // centre.
    static Vector3 KnobLocal(const Parts& p) { return p.knob->transform().localPosition(); }
};

TEST_F(UIJoystickTest, TheKnobSnapsInsideTheDeadZoneAndStopsOnTheRadius)
{
    Parts p = Make("Stick", {});
    std::vector<Vector2> stick;
    p.stick->eventStickDirection.Add(VoEventHandler([&](engine::Object*, const EventArgsPtr& a) {
        stick.push_back(VoEventSGT::GetArgs<Vector2>(a));
    }), false);
    p.stick->PressAt({});
    // This offset is about 1.4 long, so the knob stays put, yet the move still sends a direction
    // event: the count below is two.
    p.stick->DragTo({1.0f, 1.0f, 0.0f});
    EXPECT_EQ(KnobLocal(p), Vector3()) << "inside the dead zone";
    // The length is 50 and the radius 40, so the knob stops at 40 / 50 of the way: 24 and 32. The
    // snapped first move leaves nothing behind; had its (1, 1) been carried over, x would come out
    // near 24.1.
    p.stick->DragTo({30.0f, 40.0f, 0.0f});
    EXPECT_NEAR(KnobLocal(p).magnitude(), 40.0f, 1e-3f);
    EXPECT_NEAR(KnobLocal(p).x, 24.0f, 1e-3f);
    EXPECT_NEAR(KnobLocal(p).y, 32.0f, 1e-3f);
    ASSERT_EQ(stick.size(), 2u);
    // The direction is the offset divided by its length, 30 / 50 and 40 / 50, and does not depend
    // on the radius.
    EXPECT_NEAR(stick[1].x, 0.6f, 1e-4f);
    EXPECT_NEAR(stick[1].y, 0.8f, 1e-4f);
}

TEST_F(UIJoystickTest, ASlowSteadyDragReachesTheRimInAFewEvents)
{
    Parts p = Make("Stick", {});
    p.stick->PressAt({});
    // The offsets add up on the knob: 5, then 5 + 10 = 15, then 15 + 15 = 30, then 30 + 20 = 50,
    // which the radius cuts to 40. Moving the knob straight to the finger would give 5, 10, 15,
    // 20.
    const float expected[] = {5.0f, 15.0f, 30.0f, 40.0f};  // the whole offset since the press, each event
    for (int i = 0; i < 4; ++i) {
        p.stick->DragTo({5.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
        EXPECT_NEAR(KnobLocal(p).x, expected[i], 1e-3f) << i;
    }
}

TEST_F(UIJoystickTest, EachPressRecentresAndSendsItsMessage)
{
    Parts p = Make("Stick", {});
    engine::SceneObject& receiverObject = world().createObject("Receiver");
    auto& receiver = receiverObject.addComponent<PressReceiver>();
    p.stick->doubleTapMessageTarget = &receiverObject;
    p.stick->doubleTabMethodeName = "OnStickPress";
    stepFrames(1);
    p.stick->PressAt({100.0f, 50.0f, 0.0f});
    EXPECT_EQ(p.base->transform().position(), Vector3(100.0f, 50.0f, 0.0f));
    EXPECT_EQ(p.stick->userInitTouchPos, Vector3(100.0f, 50.0f, 0.0f));
    p.stick->Release();
    // With recentring off the base keeps the place of the first press, but the press message is
    // still sent, which makes the second of the two counted below.
    p.stick->centerOnPress = false;
    p.stick->PressAt({-30.0f, 0.0f, 0.0f});
    EXPECT_EQ(p.base->transform().position(), Vector3(100.0f, 50.0f, 0.0f)) << "the centre stays";
    EXPECT_EQ(receiver.presses, 2);
}

TEST_F(UIJoystickTest, TheEventsFireWithNoSubscriberAndPCControllerStaysUnbound)
{
    Parts p = Make("Stick", {});
    engine::SceneObject& hero = world().createObject("Hero");
    auto& controller = hero.addComponent<PC_Controller>();
    stepFrames(1);  // the stick starts
    p.stick->PressAt({});
    p.stick->DragTo({10.0f, 0.0f, 0.0f});
    p.stick->Release();
    stepSeconds(2.0);  // the knob springs back
    // Neither event gained a handler from the controller's mere presence, so the whole press, drag
    // and release above ran with empty events.
    EXPECT_FALSE(p.stick->eventStickDirection.IsAddEvent());
    EXPECT_FALSE(p.stick->eventTouchEnd.IsAddEvent());
    EXPECT_EQ(controller.m_vDirection, Vector2());
    EXPECT_FALSE(controller.m_pActor);

    // Subscribed through the bridge (as the HUD would), the controller keeps the knob's direction.
    UIJoyStickController& bridge = hero.addComponent<UIJoyStickController>();
    bridge.m_pJoystick = p.stick;
    // Each handler carries the object, the method and the method's name. The same two are passed
    // in both calls below, so the second call meets handlers that are already there.
    const VoEventHandler move(&controller, &PC_Controller::OnUIEventTouchDirection, "OnUIEventTouchDirection");
    const VoEventHandler end(&controller, &PC_Controller::OnUIEventTouchEnd, "OnUIEventTouchEnd");
    bridge.SetJoyStickEvent(move, end);
    bridge.SetJoyStickEvent(move, end);  // a method already subscribed is not added twice
    p.stick->PressAt({});
    p.stick->DragTo({0.0f, 10.0f, 0.0f});
    EXPECT_NEAR(controller.m_vDirection.x, 0.0f, 0.05f);
    // The direction has unit length: a drag of 10 with a radius of 40 gives 1, not 0.25.
    EXPECT_NEAR(controller.m_vDirection.y, 1.0f, 1e-3f);
    p.stick->Release();
}

TEST_F(UIJoystickTest, WidgetsDimAfterTheDelayAndAPressCancelsTheFade)
{
    Parts p = Make("Stick", {});
    EXPECT_FLOAT_EQ(p.baseSprite->color().a, 0.2f) << "enabled: dim at once";
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(p.baseSprite->color().a, 1.0f) << "then bright";
    // Only the base is recoloured. When the knob's red turns 0.5 further down, it can have come
    // only from the first widget in the list.
    p.baseSprite->setColor({0.5f, 0.6f, 0.7f, 1.0f});
    // 1.3 s have passed since the stick was enabled, so the 1 s delay is over and the fade is
    // under way but not finished.
    stepSeconds(1.0);
    EXPECT_LT(p.baseSprite->color().a, 1.0f) << "dimming from 1 s";
    // At 1.8 s the fade has ended at the dim alpha of 0.2.
    stepSeconds(0.5);
    EXPECT_NEAR(p.baseSprite->color().a, 0.2f, 1e-3f);
    EXPECT_NEAR(p.knobSprite->color().r, 0.5f, 1e-3f) << "one colour for all, the first widget's";

    // A press on a dimmed stick brings the widgets back to full alpha within 0.2 s.
    p.stick->PressAt({});
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(p.baseSprite->color().a, 1.0f);
    p.stick->Release();
    // 0.9 s is just short of the 1 s delay, so the fade that the release scheduled is still
    // pending when the next press comes.
    stepSeconds(0.9);
    EXPECT_FLOAT_EQ(p.baseSprite->color().a, 1.0f) << "still waiting";
    p.stick->PressAt({});
    // Long enough for the delay and the whole fade, had the pending one survived the press.
    stepSeconds(2.0);
    EXPECT_FLOAT_EQ(p.baseSprite->color().a, 1.0f) << "the press cancelled the pending fade";
}

TEST_F(UIJoystickTest, TheRelayMirrorsPressDragAndRelease)
{
    // The relay is built first because the main stick looks it up while waking.
    Parts relay = Make("Relay", {200.0f, 0.0f, 0.0f});
    Parts p = Make("Stick", {}, &relay.stick->gameObject());
    ASSERT_EQ(p.stick->RelayJoyStick.get(), relay.stick);
    int relayEnds = 0;
    relay.stick->eventTouchEnd.Add(VoEventHandler([&](engine::Object*, const EventArgsPtr&) { ++relayEnds; }), false);
    // The finger lands at (10, 10), but the relay does not take that point over; it begins from
    // its own centre at x = 200.
    p.stick->PressAt({10.0f, 10.0f, 0.0f});
    EXPECT_EQ(relay.stick->m_vCurrentPos, Vector3(200.0f, 0.0f, 0.0f)) << "the relay starts at its own centre";
    EXPECT_EQ(relay.base->transform().position(), Vector3(200.0f, 0.0f, 0.0f));
    // The two drags lie 10 and 15 from the press. The main stick adds both offsets and reaches 25,
    // while the relay adds the steps between events, 10 and then 5, and reaches 15, or 215 in
    // world space.
    p.stick->DragTo({20.0f, 10.0f, 0.0f});
    p.stick->DragTo({25.0f, 10.0f, 0.0f});
    EXPECT_NEAR(KnobLocal(p).x, 25.0f, 1e-3f) << "10, then 15 more";
    EXPECT_NEAR(KnobLocal(relay).x, 15.0f, 1e-3f) << "the relay takes each event's own movement";
    EXPECT_EQ(relay.stick->m_vCurrentPos, Vector3(215.0f, 0.0f, 0.0f));
    p.stick->Release();
    EXPECT_EQ(relayEnds, 1);
    // Release clears the current position to zero, not to the relay's centre at 200.
    EXPECT_EQ(relay.stick->m_vCurrentPos, Vector3());
}

TEST_F(UIJoystickTest, TheSpringBringsTheKnobBack)
{
    Parts p = Make("Stick", {});
    p.stick->PressAt({});
    p.stick->DragTo({30.0f, 0.0f, 0.0f});
    // Frames run with no new drag event, so a spring that ignored the touch would already pull the
    // knob inwards here.
    stepFrames(5);
    EXPECT_NEAR(KnobLocal(p).x, 30.0f, 1e-3f) << "held while touched";
    p.stick->Release();
    stepSeconds(2.0);
    EXPECT_NEAR(KnobLocal(p).magnitude(), 0.0f, 0.5f);
}

TEST_F(UIJoystickTest, AKnobAtRestSpringsAgainWhenItsPlaceOrCentreChanges)
{
    Parts p = Make("Stick", {});
    p.stick->PressAt({});
    p.stick->DragTo({30.0f, 0.0f, 0.0f});
    stepFrames(5);
    p.stick->Release();
    // A long wait, so the knob is fully at rest before the changes below; each of them has to set
    // the spring going again.
    stepSeconds(5.0);
    // The spring pulls towards this world position, the point of the press, and not towards the
    // base.
    const Vector3 centre = p.stick->userInitTouchPos;
    ASSERT_NEAR((p.knob->transform().position() - centre).magnitude(), 0.0f, 1e-3f);
    const auto settles = [&](Vector3 expected, const char* what) {
        stepSeconds(2.0);
        EXPECT_NEAR((p.knob->transform().position() - expected).magnitude(), 0.0f, 0.5f) << what;
    };
    // The knob is carried along with its parent, 10 to the right, and has to travel back although
    // its own local position did not change.
    p.base->transform().setPosition(centre + Vector3(10.0f, 0.0f, 0.0f));  // its parent moves it off the centre
    settles(centre, "after its parent moved");
    p.knob->transform().setLocalPosition({0.0f, 12.0f, 0.0f});
    settles(centre, "after it was moved itself");
    const Vector3 lower = centre + Vector3(0.0f, -8.0f, 0.0f);
    // The knob itself is not touched here; only the point it should rest on moves 8 down.
    p.stick->userInitTouchPos = lower;
    settles(lower, "after the centre changed");
    // The position is already right, so only the speed can tell the spring that it has work to do.
    p.stick->m_vSpringSpeed = {500.0f, 0.0f, 0.0f};
    stepFrames(1);
    EXPECT_GT(p.knob->transform().position().x, lower.x + 1.0f) << "a push of its speed moves it";
    settles(lower, "after the push");
}

TEST_F(UIJoystickTest, TouchesOnTheStickAreaDriveIt)
{
    engine::SceneObject& root = world().createObject("Root");
    root.addComponent<engine::ui::UiRoot>().setDesignHeight(1280);
    engine::SceneObject& area = world().createObject("Stick", &root);
    // Inactive until the target and the base are set, for the same reason as in Make.
    area.setActive(false);
    area.transform().setLocalPosition({-200.0f, -400.0f, 0.0f});
    area.addComponent<engine::ui::Sprite>().setDimensions(300.0f, 300.0f);
    engine::SceneObject& base = world().createObject("Base", &area);
    engine::SceneObject& knob = world().createObject("Knob", &base);
    auto& stick = area.addComponent<UIJoystick>();
    stick.target = &knob;
    stick.widgetsToCenter = {engine::Ref<engine::SceneObject>(&base)};
    area.setActive(true);
    std::vector<Vector2> steps;
    stick.eventTouch.Add(VoEventHandler([&](engine::Object*, const EventArgsPtr& a) { steps.push_back(VoEventSGT::GetArgs<Vector2>(a)); }), false);
    int ends = 0;
    stick.eventTouchEnd.Add(VoEventHandler([&](engine::Object*, const EventArgsPtr&) { ++ends; }), false);
    stepFrames(1);

    engine::ui::UiTesting ui(world());
    // The false keeps the finger down after the six moves, so the checks below see a held stick
    // and the end event comes only from the later release.
    ASSERT_TRUE(ui.drag("Root/Stick", {300.0f, 0.0f}, 6, false));
    EXPECT_NEAR(base.transform().position().x, area.transform().position().x, 1.0f) << "recentred under the finger";
    ASSERT_FALSE(steps.empty());
    EXPECT_GT(steps.back().x, 0.0f);
    EXPECT_NEAR(steps.back().y, 0.0f, 1e-3f);
    // The finger went 300 to the right, far past the radius of 40.
    EXPECT_NEAR(knob.transform().localPosition().magnitude(), 40.0f, 1e-3f) << "on the rim";
    EXPECT_GT(knob.transform().localPosition().x, 0.0f);
    ui.release();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stick.m_vCurrentPos, Vector3());
}

}  // namespace
