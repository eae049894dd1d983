/*
 * Checks when the scheduler behind Single::Coroutine() runs, holds back or drops the work handed
 * to it. A call given to WaitTime becomes a record in m_lWaitInvoke one frame later, and a pass
 * over that list runs the records that have fallen due. The tests move a simulated world forward
 * frame by frame, so most expectations are exact frame numbers: the frame of registration plus the
 * delay times 60. Between WaitTime and any change to the world, such as a destroyed target or a
 * new play mode, a test steps at least one frame so that the record already exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "framework/MainToIngameBase.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoEventSGT.h"

namespace {

// Runs a job from its Update hook in a chosen frame.
class UpdateJob : public engine::Component {
public:
    void Update() override
    {
        // The frame must match exactly, so the job runs in that one frame and not in those after
        // it; an empty job is skipped.
        if (job && world().clock().frameCount() == frame) {
            job();
        }
    }
    std::int64_t frame = 0;
    std::function<void()> job;
};

// A target whose method a delayed call can be bound to.
// Counts into an outside counter, which a test can read after the target is destroyed.
class Target : public engine::Component {
public:
    // Only a reference is kept, so the counter must be declared before the target is used and
    // outlive it.
    explicit Target(int& hits) : hits(hits) {}
    void Hit() { ++hits; }
    int& hits;
};

class VoCoroutineSGTTest : public engine::testing::WorldTest {
protected:
    // Looked up on each use rather than stored, so it still gives the current scheduler after
    // restartWorld().
    VoCoroutineSGT& scheduler() { return *Single::Coroutine(); }
    std::int64_t frame() { return world().clock().frameCount(); }

    // Records the frame in which a call runs (-1: never).
    engine::Action<> recordFrame(std::int64_t& into)
    {
        // The reset happens when the action is made, not when it runs, so the zeros the tests
        // start with are replaced by -1 at once. The variable is captured by reference and must
        // outlive the scheduled call. A second run would overwrite the first frame number.
        into = -1;
        return [this, &into] { into = frame(); };
    }

    MainToIngameBase& addDriver(eGameMode mode)
    {
        auto& driver = world().createObject("MainToIngame").addComponent<MainToIngameBase>();
        driver.m_eGameMode = mode;
        return driver;
    }
};

TEST_F(VoCoroutineSGTTest, ADelayIsRoundedToWholeMilliseconds)
{
    // One millisecond is 10,000 ticks; records made at the same moment differ only by their delays.
    const std::int64_t base = VoCoroutineSGT::WaitObject([] {}, 0.0f, false).alarmTime;
    const struct {
        float delay;
        std::int64_t ticks;
    } cases[] = {
        {0.0016f, 20'000},       // 1.6 ms rounds up, not down to 1 ms
        {0.0014f, 10'000},       // 1.4 ms rounds down
        {-0.0016f, -20'000},     // away from zero below it too
        {1.9996f, 20'000'000},   // 1999.6 ms
        {0.0f, 0},
    };
    // Subtracting the base removes the current time and leaves the rounded delay. For 1.9996 s
    // that is 1999.6 ms, rounded to 2000 ms, times 10,000 ticks: 20,000,000.
    for (const auto& c : cases) {
        EXPECT_EQ(VoCoroutineSGT::WaitObject([] {}, c.delay, false).alarmTime - base, c.ticks) << c.delay;
    }
}

TEST_F(VoCoroutineSGTTest, ADelayOfZeroRunsInTheNextFrameNeverAtOnce)
{
    std::int64_t ranBetweenFrames = 0;
    // Called before any frame has been stepped, so the next frame is frame 1.
    scheduler().WaitTime(recordFrame(ranBetweenFrames), 0.0f, false);
    EXPECT_EQ(ranBetweenFrames, -1);

    std::int64_t ranFromUpdate = 0;
    auto& job = world().createObject("Job").addComponent<UpdateJob>();
    // The call is made inside the Update of frame 3 and is expected in frame 4. Stepping on to
    // frame 5 would expose a repeated run, because recordFrame would then hold 5.
    job.frame = 3;
    job.job = [&] { scheduler().WaitTime(recordFrame(ranFromUpdate), 0.0f, false); };
    stepFrames(5);

    EXPECT_EQ(ranBetweenFrames, 1);
    EXPECT_EQ(ranFromUpdate, 4);
}

TEST_F(VoCoroutineSGTTest, TheDelayCountsFromRegistrationOneFrameAfterTheCall)
{
    std::int64_t ran = 0;
    scheduler().WaitTime(recordFrame(ran), 0.5f, false);
    // Registered in frame 1; 0.5 s is 30 frames of 1/60 s later.
    stepFrames(30);
    EXPECT_EQ(ran, -1);
    // Frame 30 is one frame short of the due time; frame 31 is 1 + 30.
    stepFrames(1);
    EXPECT_EQ(ran, 31);
}

TEST_F(VoCoroutineSGTTest, ARecordDueBeforeThoseWaitingRunsAtItsOwnTime)
{
    std::int64_t later = 0;
    std::int64_t sooner = 0;
    scheduler().WaitTime(recordFrame(later), 1.0f, false);
    stepFrames(2);  // passes that found nothing due
    // Made after frame 2, so it is registered in frame 3 and due 0.1 s, or 6 frames, later: 3 + 6
    // = 9. The record already waiting was registered in frame 1 and is due at 1 + 60 = 61. The
    // earlier passes must not have fixed the next wake-up at 61, or this one would run late.
    scheduler().WaitTime(recordFrame(sooner), 0.1f, false);
    stepFrames(10);
    EXPECT_EQ(sooner, 9);  // registered in frame 3
    EXPECT_EQ(later, -1);
    stepFrames(60);
    EXPECT_EQ(later, 61);
}

TEST_F(VoCoroutineSGTTest, DelayedCallsRunAtTimeScaleZeroWhileScaledWaitsAndPhysicsHold)
{
    setTimeScale(0.0f);
    std::int64_t ran = 0;
    bool plainWaitEnded = false;
    bool fixedRan = false;
    scheduler().WaitTime(recordFrame(ran), 0.5f, false);
    // The wait routine has no action of its own; the flag is set by the outer Routine once that
    // wait ends, which shows whether the wait follows scaled time.
    scheduler().Routine([&] { plainWaitEnded = true; }, scheduler().InvokeToWaitTime(nullptr, 0.1f, false));
    scheduler().NextFixed([&] { fixedRan = true; });

    // Two seconds are 120 frames, far beyond frame 31 and the 0.1 s wait, so what has not run by
    // now is held by the time scale and not by its delay.
    stepSeconds(2.0);

    EXPECT_EQ(ran, 31);
    EXPECT_FALSE(plainWaitEnded);
    EXPECT_FALSE(fixedRan);

    // With time moving again, 0.2 s is enough for the 0.1 s wait to end and for a physics step to
    // happen: both were held, not lost.
    setTimeScale(1.0f);
    stepSeconds(0.2);
    EXPECT_TRUE(plainWaitEnded);
    EXPECT_TRUE(fixedRan);
}

TEST_F(VoCoroutineSGTTest, WallClockChangesNeitherDelayNorHastenADelayedCall)
{
    const double shifts[] = {-3600.0, 3600.0};
    for (const double shift : shifts) {
        // A new world starts its frame count again, so the same expected frame 31 holds for both
        // shifts.
        restartWorld();
        std::int64_t ran = 0;
        scheduler().WaitTime(recordFrame(ran), 0.5f, false);
        stepFrames(2);
        // The wall clock jumps an hour back or forward only after the record was registered in
        // frame 1. A due time compared with the wall clock would run the call about an hour late,
        // or at once.
        advanceWallClock(shift);
        stepFrames(28);
        EXPECT_EQ(ran, -1) << shift;
        stepFrames(1);
        EXPECT_EQ(ran, 31) << shift;
    }
}

TEST_F(VoCoroutineSGTTest, CallsThatFellDueDuringAPauseRunInTheFirstPassAfterIt)
{
    int runs = 0;
    scheduler().WaitTime([&] { ++runs; }, 5.0f, false);
    // Registers the record before the long frame. The next frame adds 10 s to a 5 s delay, so the
    // record falls due within it and must run exactly once.
    stepFrames(1);
    world().setPaused(true);
    world().clock().setFrameLength(10.0);  // the time spent away arrives as one long frame
    stepFrames(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(VoCoroutineSGTTest, ACallIsDroppedWhenThePlayModeChangedBeforeItFellDue)
{
    const struct {
        const char* name;
        bool driverAtRegistration;
        std::vector<eGameMode> modesBeforeDue;  // applied one frame apart; empty: mode unchanged
        bool driverAtDue;
        bool server;
        bool runs;
    } cases[] = {
        {"Main then TimeAttak", true, {eGameMode::TimeAttak}, true, false, false},
        {"Main then TimeAttak, server", true, {eGameMode::TimeAttak}, true, true, true},
        {"Main, TimeAttak, Main again", true, {eGameMode::TimeAttak, eGameMode::Main}, true, false, true},
        {"no driver at registration counts as Main", false, {}, true, false, true},
        {"no driver at registration, TimeAttak at due", false, {eGameMode::TimeAttak}, true, false, false},
        {"no driver at the due time", true, {eGameMode::TimeAttak}, false, false, true},
    };
    for (const auto& c : cases) {
        restartWorld();
        // With no driver in the world, the record is made as if the mode were Main, which the
        // fourth and fifth cases rely on.
        MainToIngameBase* driver = c.driverAtRegistration ? &addDriver(eGameMode::Main) : nullptr;
        int runs = 0;
        scheduler().WaitTime([&] { ++runs; }, 0.5f, c.server);
        // Registers the record under the driver state the case asks for. A missing driver is added
        // only after this step, so the record cannot have seen it.
        stepFrames(1);
        if (driver == nullptr) {
            driver = &addDriver(eGameMode::Main);
        }
        // At most two modes are applied, so the last change comes by frame 3, long before the
        // record is due in frame 31. Only the mode at the due time counts: TimeAttak followed by
        // Main still runs the call.
        for (const eGameMode mode : c.modesBeforeDue) {
            driver->m_eGameMode = mode;
            stepFrames(1);
        }
        // Without a driver at the due time the mode counts as Main again, so the call runs
        // although TimeAttak was set before.
        if (!c.driverAtDue) {
            world().destroy(driver->gameObject());
        }
        stepSeconds(1.0);
        EXPECT_EQ(runs, c.runs ? 1 : 0) << c.name;
        // A dropped call must leave the list just as one that ran does.
        EXPECT_TRUE(scheduler().m_lWaitInvoke.empty()) << c.name;
    }
}

TEST_F(VoCoroutineSGTTest, ADestroyedComponentTargetIsSkippedWhileAClosureRuns)
{
    int hits = 0;
    auto& target = world().createObject("Target").addComponent<Target>(hits);
    int closureRuns = 0;
    // The action is bound to the component itself, so the scheduler can tell that its target is
    // gone.
    scheduler().WaitTime(engine::Action<>(&target, &Target::Hit), 0.1f, false);
    // A closure that captured the component is not bound to it: it runs.
    scheduler().WaitTime([&closureRuns, captured = &target] {
        static_cast<void>(captured);
        ++closureRuns;
    }, 0.1f, false);
    // Both records are registered while the target is alive; it is destroyed before they fall due
    // at 0.1 s.
    stepFrames(1);
    world().destroy(target.gameObject());

    stepSeconds(0.5);

    EXPECT_EQ(closureRuns, 1);
    EXPECT_EQ(hits, 0);
    // The skipped record is removed too, not kept for another try.
    EXPECT_TRUE(scheduler().m_lWaitInvoke.empty());
}

TEST_F(VoCoroutineSGTTest, RecordsDueInOnePassRunInRegistrationOrderNotDueOrder)
{
    std::vector<std::string> order;
    scheduler().WaitTime([&] { order.push_back("later due"); }, 0.5f, false);
    stepFrames(1);
    scheduler().WaitTime([&] { order.push_back("earlier due"); }, 0.1f, false);
    // Registers the second record in frame 2, due about 0.1 s later and so before the first one,
    // which has nearly 0.5 s to go. Neither is due yet.
    stepFrames(1);
    // One frame of a full second carries the clock past both due times, so a single pass finds
    // both records and their order in the list decides.
    world().clock().setFrameLength(1.0);
    stepFrames(1);

    EXPECT_EQ(order, (std::vector<std::string>{"later due", "earlier due"}));
}

TEST_F(VoCoroutineSGTTest, AFailingCallLosesOnlyItsOwnRecord)
{
    std::vector<std::string> ran;
    scheduler().WaitTime([] { throw std::runtime_error("broken"); }, 0.1f, false);
    scheduler().WaitTime([&] { ran.push_back("second"); }, 0.1f, false);
    scheduler().WaitTime([&] { ran.push_back("not yet due"); }, 1.0f, false);
    stepSeconds(0.5);

    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    // The record left is the one with the 1.0 s delay. The failed one was removed, so it is not
    // tried again in each later pass, and its error is logged once.
    EXPECT_EQ(scheduler().m_lWaitInvoke.size(), 1u);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("broken"), std::string::npos);

    // Shows that passes go on after the failure. This call runs in the next frame, ahead of the
    // 1.0 s record due in frame 61.
    scheduler().WaitTime([&] { ran.push_back("later pass"); }, 0.0f, false);
    stepSeconds(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "later pass", "not yet due"}));
}

TEST_F(VoCoroutineSGTTest, CleanUpWorkInsideAPassDiscardsThePendingCallsButNotThoseAlreadyDue)
{
    std::vector<std::string> ran;
    scheduler().WaitTime([&] {
        // Empties the waiting list while a pass is running. The pass must already hold its due
        // calls apart from that list, or the second call would be lost with the 2.0 s one.
        scheduler().CleanUpWork();
        // Registered after the clean-up, so it is kept and runs in a later pass, behind the call
        // due in the current one.
        scheduler().WaitTime([&] { ran.push_back("added after clean-up"); }, 0.0f, false);
    }, 0.1f, false);
    scheduler().WaitTime([&] { ran.push_back("due in the same pass"); }, 0.1f, false);
    scheduler().WaitTime([&] { ran.push_back("not yet due"); }, 2.0f, false);
    // Goes past 2.0 s, so a pending call that survived the clean-up would show up in the results.
    stepSeconds(3.0);

    EXPECT_EQ(ran, (std::vector<std::string>{"due in the same pass", "added after clean-up"}));
    EXPECT_TRUE(scheduler().m_lWaitInvoke.empty());
}

TEST_F(VoCoroutineSGTTest, ARecordWithAnArgumentActionRunsItWithItsArgument)
{
    EventArgsPtr received;
    const EventArgsPtr sent = VoEventSGT::PackArgs(7);
    // Built and run directly, without the scheduler or a frame. No server flag is passed and no
    // driver exists, so bServer is false and the mode is Main.
    VoCoroutineSGT::WaitObject record([&](const EventArgsPtr& args) { received = args; }, sent, 0.0f);

    EXPECT_FALSE(record.bServer);
    EXPECT_EQ(record.eCrateMode, eGameMode::Main);
    EXPECT_TRUE(record.excute());
    EXPECT_EQ(received, sent);
}

TEST_F(VoCoroutineSGTTest, ThePerFrameListRunsDuplicatesAndRemovesOneCopyAtATime)
{
    int hits = 0;
    auto& target = world().createObject("Target").addComponent<Target>(hits);
    const engine::Action<> hit(&target, &Target::Hit);
    scheduler().Add_UpdateAction(hit);
    scheduler().Add_UpdateAction(hit);
    // A null action is not stored, so the list holds two entries and not three.
    scheduler().Add_UpdateAction(nullptr);
    stepFrames(1);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(scheduler().list_Update.size(), 2u);

    // A newly built action equals the stored ones because target and method are the same. One copy
    // goes, the other adds a single hit: 2 + 1 = 3.
    scheduler().Del_UpdateAction(engine::Action<>(&target, &Target::Hit));
    stepFrames(1);
    EXPECT_EQ(hits, 3);
}

TEST_F(VoCoroutineSGTTest, AnActionAppendedDuringTheWalkRunsInTheSameWalk)
{
    std::vector<std::string> ran;
    bool added = false;
    scheduler().Add_UpdateAction([&] {
        ran.push_back("first");
        if (!added) {
            added = true;
            // The list grows while it is being walked. A walk that fixed its length beforehand
            // would run only the first action in this frame, and one that kept iterators could
            // break when the list reallocates.
            scheduler().Add_UpdateAction([&] { ran.push_back("appended"); });
        }
    });
    stepFrames(1);

    EXPECT_EQ(ran, (std::vector<std::string>{"first", "appended"}));
}

TEST_F(VoCoroutineSGTTest, FrameHooksRunAtTheirMomentsAndSkipDestroyedTargets)
{
    std::int64_t nextUpdate = 0;
    std::int64_t nextFrame = 0;
    int hits = 0;
    auto& target = world().createObject("Target").addComponent<Target>(hits);
    auto& job = world().createObject("Job").addComponent<UpdateJob>();
    job.frame = 2;
    job.job = [&] {
        // Asked for during the Update of frame 2, NextUpdate waits for frame 3, while NextFrame
        // still runs later in frame 2.
        scheduler().NextUpdate(recordFrame(nextUpdate));
        scheduler().NextFrame(recordFrame(nextFrame));
        scheduler().NextUpdate(engine::Action<>(&target, &Target::Hit));
        // The target is destroyed after its hook was queued, so the check has to be made when the
        // hook runs.
        world().destroy(target.gameObject());
    };
    stepFrames(4);

    EXPECT_EQ(nextUpdate, 3);
    EXPECT_EQ(nextFrame, 2);
    EXPECT_EQ(hits, 0);
}

TEST_F(VoCoroutineSGTTest, WaitsOnOperationsAndRoutinesRunTheActionAfterwards)
{
    auto operation = std::make_shared<engine::AsyncOperation>();
    int doneFlag = -1;
    scheduler().Async([&](bool done) { doneFlag = done ? 1 : 0; }, operation);
    // The action stays waiting for as long as the operation is incomplete; it receives true in the
    // frame after complete().
    stepFrames(2);
    EXPECT_EQ(doneFlag, -1);
    operation->complete();
    stepFrames(1);
    EXPECT_EQ(doneFlag, 1);

    int requestFlag = -1;
    // A null request counts as not done: the action still runs, with false, but in the next frame
    // and not inside the call.
    scheduler().WWW([&](bool done) { requestFlag = done ? 1 : 0; }, nullptr);
    EXPECT_EQ(requestFlag, -1);
    stepFrames(1);
    EXPECT_EQ(requestFlag, 0);

    bool started = false;
    bool after = false;
    // The coroutine reads the captures through this lambda object, so it must be a named local
    // that lives until the last step. A temporary lambda would leave the captures dangling after
    // the first wait.
    auto twoFrames = [&]() -> engine::Routine {
        started = true;
        co_await engine::WaitNextFrame{};
        co_await engine::WaitNextFrame{};
    };
    // With a null action the routine is not even started.
    scheduler().Routine(nullptr, twoFrames());
    EXPECT_FALSE(started);
    // The routine runs up to its first wait inside this call, so started is true at once, while
    // the action waits for both frames to pass.
    scheduler().Routine([&] { after = true; }, twoFrames());
    EXPECT_TRUE(started);
    EXPECT_FALSE(after);
    stepFrames(3);
    EXPECT_TRUE(after);
}

TEST_F(VoCoroutineSGTTest, TheSchedulerOutlivesASceneLoadWhileTheEventServiceDoesNot)
{
    world().registerScene("Next", [](engine::Scene&) {});
    VoEventSGT* events = Single::Event();
    // The raw pointer cannot show that the object was destroyed; the Ref turns false when it is.
    const engine::Ref<VoEventSGT> eventsRef(events);
    VoCoroutineSGT* before = Single::Coroutine();
    ASSERT_EQ(before->transform().parent()->gameObject().name(), "VoSingletons (DontDestroy)");
    int runs = 0;
    before->WaitTime([&] { ++runs; }, 0.2f, false);
    // Registers the record in the old scene; at 0.2 s it falls due only after the load, so its run
    // shows that the list survived as well as the object.
    stepFrames(1);

    ASSERT_TRUE(world().loadScene("Next"));
    stepSeconds(0.5);

    EXPECT_FALSE(eventsRef);
    EXPECT_EQ(Single::Coroutine(), before);
    EXPECT_EQ(runs, 1);
    // Asking again after the load creates a new event service, which belongs to the scene now
    // loaded.
    VoEventSGT* fresh = Single::Event();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject().scene()->name(), "Next");
}

}  // namespace
