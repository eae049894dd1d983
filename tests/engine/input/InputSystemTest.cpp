// Input: injected events reach the frame in order; the back key counts in one frame per press.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::InputEventType;
using engine::InputSystem;
using engine::Vector2;

// Records, during Update, what the input system shows for the frame.
class Probe : public engine::Component {
public:
    // One entry goes into each vector per frame, so an index is a frame number and a test can
    // compare the whole history at once. The values are read inside Update, as game code would see
    // them, not after the frame has ended.
    void Update() override
    {
        auto& input = world().system<InputSystem>();
        backDown.push_back(input.backKeyWentDown());
        eventCounts.push_back(static_cast<int>(input.events().size()));
    }
    std::vector<bool> backDown;
    std::vector<int> eventCounts;
};

class InputSystemTest : public engine::testing::WorldTest {
protected:
    // The base class is constructed first, so its world already exists when the reference is bound
    // here.
    InputSystemTest() : input(world().system<InputSystem>()) {}
    InputSystem& input;
};

TEST_F(InputSystemTest, BackKeyPressedOnceIsSeenInExactlyOneFrame)
{
    auto& probe = world().createObject("Probe").addComponent<Probe>();
    stepFrames(1);
    // One frame has already run, so the press must show at index 1 of the probe's history and
    // nowhere else.
    input.injectBackKeyPress();
    stepFrames(3);
    EXPECT_EQ(probe.backDown, (std::vector<bool>{false, true, false, false}));
    // This one call stands for a full press and release, so nothing may stay held afterwards.
    EXPECT_FALSE(input.backKeyHeld());
}

TEST_F(InputSystemTest, HeldBackKeyCountsOnceUntilReleased)
{
    input.injectBackKeyDown();
    stepFrames(1);
    EXPECT_TRUE(input.backKeyWentDown());
    input.injectBackKeyDown();  // key repeat
    stepFrames(1);
    EXPECT_FALSE(input.backKeyWentDown());
    EXPECT_TRUE(input.backKeyHeld());
    // Release and press fall in the same frame, so the key is held both before and after it.
    // Comparing the held state of two frames would miss the new press; it has to come from the
    // events themselves.
    input.injectBackKeyUp();
    input.injectBackKeyDown();
    stepFrames(1);
    EXPECT_TRUE(input.backKeyWentDown());
}

TEST_F(InputSystemTest, PointerEventsReachTheFrameInOrderWithDragDeltas)
{
    input.injectPointerDown(0, {100, 200});
    // Each delta is measured from the pointer's previous event: (104, 201) - (100, 200) = (4, 1),
    // then (6, -2), then (1, 0) for the release. The frame's delta is their sum, (11, -1).
    input.injectPointerMove(0, {104, 201});
    input.injectPointerMove(0, {110, 199});
    input.injectScroll({0, -2}, {5, 5});
    input.injectPointerUp(0, {111, 199});
    stepFrames(1);

    const auto& events = input.events();
    // A fatal check, because the loop below indexes order by the event count and later lines read
    // events[4].
    ASSERT_EQ(events.size(), 5u);
    const InputEventType order[] = {InputEventType::PointerDown, InputEventType::PointerMove,
                                    InputEventType::PointerMove, InputEventType::Scroll, InputEventType::PointerUp};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, order[i]) << i;
    }
    EXPECT_EQ(events[1].delta, Vector2(4, 1));
    EXPECT_EQ(events[2].delta, Vector2(6, -2));
    EXPECT_EQ(events[4].delta, Vector2(1, 0));
    EXPECT_EQ(input.pointerDelta(0), Vector2(11, -1));
    EXPECT_EQ(input.scrollDelta(), Vector2(0, -2));
    // A tap that begins and ends within one frame reports both edges, yet is not held once the
    // frame is done.
    EXPECT_TRUE(input.pointerWentDown(0));
    EXPECT_TRUE(input.pointerWentUp(0));
    EXPECT_FALSE(input.pointerHeld(0));

    stepFrames(1);
    EXPECT_TRUE(input.events().empty());
    // Deltas last for one frame, while the position stays at the last known place even after the
    // release.
    EXPECT_EQ(input.pointerDelta(0), Vector2(0, 0));
    EXPECT_EQ(input.pointerPosition(0), Vector2(111, 199));
}

TEST_F(InputSystemTest, TwoPointersAreTrackedApart)
{
    input.injectPointerDown(0, {10, 10});
    input.injectPointerDown(1, {50, 50});
    stepFrames(1);
    input.injectPointerMove(1, {55, 40});
    stepFrames(1);
    // Pointer 0 had no event in this frame and still counts as held; pointer 1 went down a frame
    // earlier, so only its delta is new.
    EXPECT_EQ(input.heldPointers(), (std::vector<int>{0, 1}));
    EXPECT_EQ(input.pointerDelta(0), Vector2(0, 0));
    EXPECT_EQ(input.pointerDelta(1), Vector2(5, -10));
    EXPECT_FALSE(input.pointerWentDown(1));
}

TEST_F(InputSystemTest, EventsInjectedDuringAFrameBelongToTheNext)
{
    class Injector : public engine::Component {
    public:
        void Update() override
        {
            // The flag limits the injection to the first frame, so the single event counted in the
            // second frame can only be that one.
            if (!done) {
                done = true;
                world().system<InputSystem>().injectPointerDown(3, {1, 1});
            }
        }
        bool done = false;
    };
    auto& probe = world().createObject("Probe").addComponent<Probe>();
    world().createObject("Injector").addComponent<Injector>();
    stepFrames(2);
    EXPECT_EQ(probe.eventCounts, (std::vector<int>{0, 1}));
}

}  // namespace
