// Routines: waits, stopping, nesting, and how they meet the time scale.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/WorldTest.h"

namespace {

class Host : public engine::Component {};

// The loop has no exit, so the routine ends only when something stops it. The body counts once on
// the start and once on each resume, so n reads as one plus the number of frames waited through.
engine::Routine countFrames(int& n)
{
    while (true) {
        ++n;
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine waitGame(bool& done, float s)
{
    co_await engine::WaitSeconds{s};
    done = true;
}

engine::Routine waitUnscaled(bool& done, float s)
{
    co_await engine::WaitUnscaledSeconds{s};
    done = true;
}

// The two waits put the last log line in the second frame after the start, which gives the waiting
// parent something to wait for.
engine::Routine child(std::vector<std::string>& log)
{
    log.push_back("child start");
    co_await engine::WaitNextFrame{};
    co_await engine::WaitNextFrame{};
    log.push_back("child end");
}

engine::Routine parent(std::vector<std::string>& log)
{
    log.push_back("parent start");
    // The child runs up to its own first wait inside this await, so both start lines are logged
    // before a frame has passed. The parent goes on only after the child has logged its end.
    co_await child(log);
    log.push_back("parent resumed");
}

engine::Routine waitFor(engine::AsyncOperationPtr op, bool& done)
{
    co_await engine::WaitAsync{op};
    done = true;
}

class RoutineTest : public engine::testing::WorldTest {
protected:
    // The initialiser runs after the base fixture is built, so world() is ready for use here.
    Host& host = world().createObject("host").addComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame)
{
    int n = 0;
    // Starting runs the body up to its first co_await, so n is 1 with no frame stepped; three
    // frames then make it 4.
    host.startRoutine(countFrames(n));
    EXPECT_EQ(n, 1);
    stepFrames(3);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, StopsWhenObjectDeactivatedOrDestroyed)
{
    int a = 0;
    int b = 0;
    const auto ra = host.startRoutine(countFrames(a));
    auto& other = world().createObject("other").addComponent<Host>();
    const auto rb = other.startRoutine(countFrames(b));
    // One host is switched off and the other destroyed. Both handles must report the end straight
    // away, before the next frame is stepped.
    host.gameObject().setActive(false);
    world().destroy(other.gameObject());
    EXPECT_FALSE(ra.isRunning());
    EXPECT_FALSE(rb.isRunning());
    stepFrames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    host.gameObject().setActive(true);
    stepFrames(2);
    EXPECT_EQ(a, 1);  // a stopped routine stays stopped
}

TEST_F(RoutineTest, StopRoutineAndStopAll)
{
    int a = 0;
    int b = 0;
    const auto ra = host.startRoutine(countFrames(a));
    host.startRoutine(countFrames(b));
    // Only the routine behind this handle ends. The other one on the same host goes on from 1 to 2
    // in the next frame.
    host.stopRoutine(ra);
    stepFrames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    host.stopAllRoutines();
    stepFrames(1);
    EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsNotUnscaled)
{
    bool scaled = false;
    bool unscaled = false;
    // At scale zero the full second reaches the unscaled wait of 0.5 but adds nothing to the
    // scaled one. After the scale is back at 1, 0.6 seconds are enough to end it.
    setTimeScale(0.0f);
    host.startRoutine(waitGame(scaled, 0.5f));
    host.startRoutine(waitUnscaled(unscaled, 0.5f));
    stepSeconds(1.0);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
    setTimeScale(1.0f);
    stepSeconds(0.6);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitingOnAnotherRoutineResumesWhenItEnds)
{
    std::vector<std::string> log;
    const auto handle = host.startRoutine(parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // The child needs two frames for its two waits, and the parent must finish in that same second
    // frame, not one later.
    stepFrames(2);
    EXPECT_EQ(log.back(), "parent resumed");
    EXPECT_FALSE(handle.isRunning());
}

TEST_F(RoutineTest, AsyncOperationWait)
{
    auto op = std::make_shared<engine::AsyncOperation>();
    bool done = false;
    host.startRoutine(waitFor(op, done));
    stepFrames(2);
    EXPECT_FALSE(done);
    op->complete();
    stepFrames(1);
    EXPECT_TRUE(done);
}

engine::Routine afterPhysics(int& n)
{
    co_await engine::WaitPhysicsStep{};
    ++n;
}

engine::Routine untilFlag(bool& flag, bool& done)
{
    // The lambda holds the flag by reference, so the check sees a change the test makes after the
    // routine has started.
    co_await engine::WaitUntil{[&] { return flag; }};
    done = true;
}

engine::Routine endOfFrame(std::vector<std::string>& log)
{
    co_await engine::WaitEndOfFrame{};
    log.push_back("end of frame");
}

class LateLogger : public engine::Component {
public:
    explicit LateLogger(std::vector<std::string>& log) : log_(log) {}
    void LateUpdate() override { log_.push_back("late"); }
    std::vector<std::string>& log_;
};

TEST_F(RoutineTest, PhysicsPredicateAndEndOfFrameWaits)
{
    int physics = 0;
    // With time held, five frames bring no physics step, so the count stays 0 until the scale is
    // restored and one step is made.
    setTimeScale(0.0f);
    host.startRoutine(afterPhysics(physics));
    stepFrames(5);
    EXPECT_EQ(physics, 0);
    setTimeScale(1.0f);
    stepPhysics(1);
    EXPECT_EQ(physics, 1);

    bool flag = false;
    bool done = false;
    host.startRoutine(untilFlag(flag, done));
    stepFrames(2);
    EXPECT_FALSE(done);
    flag = true;
    stepFrames(1);
    EXPECT_TRUE(done);

    std::vector<std::string> log;
    host.gameObject().addComponent<LateLogger>(log);
    stepFrames(1);
    // The frame before this has already logged a "late" line. Clearing it leaves just the entries
    // of the next frame, whose order is the point of the check.
    log.clear();
    host.startRoutine(endOfFrame(log));
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(RoutineTest, RunAfterSkipsDestroyedOwnerAndPostRunsNextFrame)
{
    int ran = 0;
    auto& doomed = world().createObject("doomed");
    // The callbacks add 1, 10 and 100, so the sum tells which of them ran: 100 after one frame is
    // the posted one alone, and 101 at the end means the destroyed owner's 10 never came.
    world().runAfter(&host, 0.5, [&] { ++ran; });
    world().runAfter(&doomed, 0.5, [&] { ran += 10; });
    world().destroy(doomed);
    world().post([&] { ran += 100; });
    EXPECT_EQ(ran, 0);
    stepFrames(1);
    EXPECT_EQ(ran, 100);
    stepSeconds(0.5);
    EXPECT_EQ(ran, 101);
}

}  // namespace

namespace {

class StartsInUpdate : public engine::Component {
public:
    void Update() override
    {
        // Without this guard each Update would start one more counter on the same field.
        if (!started) {
            started = true;
            startRoutine(countFrames(count));
        }
    }
    bool started = false;
    int count = 0;
};

TEST_F(RoutineTest, NextFrameWaitStartedInUpdateResumesInTheNextFrame)
{
    auto& c = world().createObject("c").addComponent<StartsInUpdate>();
    stepFrames(1);
    // The start inside Update counts to 1. A second resume within the same frame would already
    // give 2 here.
    EXPECT_EQ(c.count, 1);
    stepFrames(1);
    EXPECT_EQ(c.count, 2);
}

}  // namespace
