/*
 * Runs callbacks later on behalf of other code: after a delay, at a later point of the frame,
 * after an operation or routine, or on every Update. Most requests become a routine that waits and
 * then calls the action. Delayed calls instead become records in m_lWaitInvoke, which LateUpdate
 * checks against the monotonic clock. An action may add requests, clear the records or destroy the
 * scheduler, so both loops guard against changes made while they run.
 */
#include "framework/VoCoroutineSGT.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/World.h"
#include "framework/MainToIngameBase.h"
#include "framework/VoUtil.h"

namespace {

// A tick is 100 ns here, which has to agree with the factor 1e7 per second in NowTicks.
constexpr std::int64_t kTicksPerMillisecond = 10'000;

// The delay times 1000 in single precision, rounded to whole milliseconds, as ticks.
std::int64_t delayTicks(float fDelay)
{
    const float milliseconds = fDelay * 1000.0f;
    // Clamping would let NaN through to the rounding, so it is caught first and counts as no
    // delay.
    if (std::isnan(milliseconds)) {
        return 0;
    }
    // About 29,000 years either way: far beyond any game delay, far inside the tick range.
    constexpr float kLimit = 9.0e14f;
    // A delay of 0.25 s becomes 250 ms and then 2,500,000 ticks. The clamp comes before the
    // rounding because llround has no defined result for values outside its range; infinities are
    // caught by it as well.
    return std::llround(std::clamp(milliseconds, -kLimit, kLimit)) * kTicksPerMillisecond;
}

eGameMode currentMode()
{
    const MainToIngameBase* driver = MainToIngameBase::Current();
    // Without a driver the mode counts as Main, and a record created then carries Main.
    return driver != nullptr ? driver->m_eGameMode : eGameMode::Main;
}

// "One frame later" is told by the frame number: the engine resumes a next-frame wait taken during
// Update in that same frame's routine phase.
std::int64_t frameNow()
{
    return engine::World::current().clock().frameCount();
}

void runGuarded(const engine::Action<>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        VoUtil::LogError(std::string("VoCoroutineSGT: an action failed: ") + e.what());
    } catch (...) {
        VoUtil::LogError("VoCoroutineSGT: an action failed");
    }
}

engine::Routine runNextUpdate(engine::Action<> pAction)
{
    const std::int64_t called = frameNow();
    while (frameNow() == called) {
        co_await engine::WaitNextFrame{};
    }
    // Tested after the wait, because the action's object may have been destroyed in the meantime.
    if (!VoUtil::IsActionObjectDestroyed(pAction)) {
        pAction();
    }
}

engine::Routine runNextFixed(engine::Action<> pAction)
{
    co_await engine::WaitPhysicsStep{};
    if (!VoUtil::IsActionObjectDestroyed(pAction)) {
        pAction();
    }
}

engine::Routine runNextFrame(engine::Action<> pAction)
{
    co_await engine::WaitEndOfFrame{};
    if (!VoUtil::IsActionObjectDestroyed(pAction)) {
        pAction();
    }
}

engine::Routine runAfterOperation(engine::Action<bool> pAction, engine::AsyncOperationPtr operation)
{
    if (operation) {
        co_await engine::WaitAsync{operation};
    } else {
        const std::int64_t called = frameNow();
        while (frameNow() == called) {
            co_await engine::WaitNextFrame{};
        }
    }
    if (!VoUtil::IsActionObjectDestroyed(pAction)) {
        // Without an operation the callback still comes, one frame later, with false.
        pAction(operation != nullptr && operation->isDone());
    }
}

engine::Routine runAfterRoutine(engine::Action<> pAction, engine::Routine pRoutine)
{
    co_await pRoutine;
    if (!VoUtil::IsActionObjectDestroyed(pAction)) {
        pAction();
    }
}

}  // namespace

// ---------------------------------------------------------------- WaitObject

VoCoroutineSGT::WaitObject::WaitObject(engine::Action<> action, float fDelay, bool server)
    : alarmTime(NowTicks() + delayTicks(fDelay)), pAction(std::move(action)), bServer(server), eCrateMode(currentMode())
{
}

VoCoroutineSGT::WaitObject::WaitObject(engine::Action<const EventArgsPtr&> actionArgs, EventArgsPtr args, float fDelay)
    : alarmTime(NowTicks() + delayTicks(fDelay)), pActionArgs(std::move(actionArgs)), Args(std::move(args))
{
}

bool VoCoroutineSGT::WaitObject::excute()
{
    return excute(NowTicks());
}

bool VoCoroutineSGT::WaitObject::excute(std::int64_t nowTicks)
{
    if (alarmTime - nowTicks > 0) {
        return false;
    }
    // A record without the server flag is dropped, not postponed, when the mode has changed since
    // it was created: the result is true although nothing ran. Without a driver there is no mode
    // to compare and the record runs.
    if (!bServer) {
        const MainToIngameBase* driver = MainToIngameBase::Current();
        if (driver != nullptr && driver->m_eGameMode != eCrateMode) {
            return true;
        }
    }
    // Either constructor fills only one of the two actions, so this test must also turn away an
    // empty one.
    if (!VoUtil::IsActionObjectDestroyed(pAction)) {
        pAction();
    }
    if (!VoUtil::IsActionObjectDestroyed(pActionArgs)) {
        pActionArgs(Args);
    }
    return true;
}

// ---------------------------------------------------------------- scheduler

std::int64_t VoCoroutineSGT::NowTicks()
{
    engine::World* world = engine::World::currentOrNull();
    if (world == nullptr) {
        return 0;
    }
    // Whole ticks, so that frame lengths summed in floating point land exactly on a due time.
    return std::llround(world->clock().monotonicSeconds() * 1e7);
}

void VoCoroutineSGT::WaitTime(engine::Action<> pAction, float fDelay, bool bServer)
{
    if (!pAction) {
        return;
    }
    startRoutine(InvokeToWaitTime(std::move(pAction), fDelay, bServer));
}

engine::Routine VoCoroutineSGT::InvokeToWaitTime(engine::Action<> pAction, float fDelay, bool bServer)
{
    // Without an action the routine is a plain wait that other routines can await; WaitTime itself
    // filters empty actions out beforehand.
    if (!pAction) {
        co_await engine::WaitSeconds{fDelay};
        co_return;
    }
    const engine::Ref<VoCoroutineSGT> self(this);
    const std::int64_t called = frameNow();
    // The record is made in the next frame and its delay counts from there: a 0.5 s call made at
    // 10.00 s, with the next frame at 10.02 s, is due at 10.52 s.
    while (frameNow() == called) {
        co_await engine::WaitNextFrame{};
    }
    if (VoCoroutineSGT* scheduler = self.get()) {
        // The cached earliest alarm holds only while the list has the size noted with it, so this
        // is compared before the append. On a mismatch the cache is left alone and the next timer
        // pass works it out again.
        const bool known = scheduler->m_lWaitInvoke.size() == scheduler->m_uAlarmsKnown;
        const std::int64_t alarm = scheduler->m_lWaitInvoke.emplace_back(std::move(pAction), fDelay, bServer).alarmTime;
        if (known) {
            scheduler->m_uAlarmsKnown = scheduler->m_lWaitInvoke.size();
            scheduler->m_lEarliestAlarm = std::min(scheduler->m_lEarliestAlarm, alarm);
        }
    }
}

void VoCoroutineSGT::NextUpdate(engine::Action<> pAction)
{
    if (!pAction) {
        return;
    }
    startRoutine(runNextUpdate(std::move(pAction)));
}

void VoCoroutineSGT::NextFixed(engine::Action<> pAction)
{
    if (!pAction) {
        return;
    }
    startRoutine(runNextFixed(std::move(pAction)));
}

void VoCoroutineSGT::NextFrame(engine::Action<> pAction)
{
    if (!pAction) {
        return;
    }
    startRoutine(runNextFrame(std::move(pAction)));
}

void VoCoroutineSGT::WWW(engine::Action<bool> pAction, std::shared_ptr<engine::WebRequest> pWWW)
{
    if (!pAction) {
        return;
    }
    startRoutine(runAfterOperation(std::move(pAction), pWWW ? pWWW->operation() : nullptr));
}

void VoCoroutineSGT::Async(engine::Action<bool> pAction, engine::AsyncOperationPtr pAsync)
{
    if (!pAction) {
        return;
    }
    startRoutine(runAfterOperation(std::move(pAction), std::move(pAsync)));
}

void VoCoroutineSGT::Routine(engine::Action<> pAction, engine::Routine pRoutine)
{
    if (!pAction) {
        return;
    }
    startRoutine(runAfterRoutine(std::move(pAction), std::move(pRoutine)));
}

void VoCoroutineSGT::Add_UpdateAction(engine::Action<> _act)
{
    list_Update.push_back(std::make_shared<const engine::Action<>>(std::move(_act)));
    std::erase_if(list_Update, [](const auto& entry) { return !*entry; });
}

void VoCoroutineSGT::Del_UpdateAction(const engine::Action<>& _act)
{
    // Only the first equal entry goes; an action added twice has to be removed twice.
    const auto it = std::find_if(list_Update.begin(), list_Update.end(), [&](const auto& entry) { return *entry == _act; });
    if (it != list_Update.end()) {
        list_Update.erase(it);
    }
    std::erase_if(list_Update, [](const auto& entry) { return !*entry; });
}

void VoCoroutineSGT::CleanUpWork()
{
    // Delayed calls still waiting for their first frame are not in this list yet; they are
    // registered afterwards and still run.
    m_lWaitInvoke.clear();
    m_uAlarmsKnown = 0;
    // With the largest value as the start, the next record's alarm always becomes the minimum.
    m_lEarliestAlarm = std::numeric_limits<std::int64_t>::max();
}

void VoCoroutineSGT::OnInitialize()
{
    SetDontDestroy();
}

void VoCoroutineSGT::Update()
{
    const engine::Ref<VoCoroutineSGT> self(this);
    // The length is read again at every step: an action appended during the walk runs in it.
    for (std::size_t i = 0; i < list_Update.size(); ++i) {
        // The copied pointer keeps the action alive while it runs, even if it removes itself from
        // the list.
        const std::shared_ptr<const engine::Action<>> entry = list_Update[i];
        if (!*entry) {
            continue;
        }
        runGuarded(*entry);
        // After an action has destroyed the scheduler no member may be touched, so the walk ends
        // at once.
        if (IsFreed(self)) {
            return;
        }
    }
}

void VoCoroutineSGT::LateUpdate()
{
    RunTimerPass();
}

void VoCoroutineSGT::RunTimerPass()
{
    if (m_lWaitInvoke.empty()) {
        return;
    }
    const std::int64_t now = NowTicks();
    if (m_lWaitInvoke.size() == m_uAlarmsKnown && m_lEarliestAlarm - now > 0) {
        return;  // none is due yet
    }
    const engine::Ref<VoCoroutineSGT> self(this);
    // The pass works from a copy: the records due now are taken out before any runs, so that an
    // action that adds records or calls CleanUpWork changes neither which records this pass runs
    // nor the list it walks. Records registered during the pass wait for the next one.
    std::vector<WaitObject> due;
    due.swap(m_lDueStorage);  // empty, with the storage of the passes before
    std::size_t out = 0;
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    // Due records move out and the others close up in their old order. With A and C due out of A,
    // B, C, D, B moves to slot 0 and D to slot 1, and the erase cuts from slot 2. Due records run
    // in order of registration, not of alarm time.
    for (std::size_t i = 0; i < m_lWaitInvoke.size(); ++i) {
        if (m_lWaitInvoke[i].alarmTime - now <= 0) {
            due.push_back(std::move(m_lWaitInvoke[i]));
            continue;
        }
        earliest = std::min(earliest, m_lWaitInvoke[i].alarmTime);
        // Skips moving a record onto itself, which could empty it.
        if (out != i) {
            m_lWaitInvoke[out] = std::move(m_lWaitInvoke[i]);
        }
        ++out;
    }
    m_lWaitInvoke.erase(m_lWaitInvoke.begin() + static_cast<std::ptrdiff_t>(out), m_lWaitInvoke.end());
    // Both cached values are settled before any action runs, since an action may call CleanUpWork,
    // which resets them together with the list.
    m_lEarliestAlarm = earliest;
    m_uAlarmsKnown = m_lWaitInvoke.size();
    for (WaitObject& record : due) {
        // A failing action loses only its own record; the rest of the pass goes on.
        try {
            record.excute(now);
        } catch (const std::exception& e) {
            VoUtil::LogError(std::string("VoCoroutineSGT: a delayed call failed: ") + e.what());
        } catch (...) {
            VoUtil::LogError("VoCoroutineSGT: a delayed call failed");
        }
        if (IsFreed(self)) {
            return;
        }
    }
    // Clearing keeps the capacity, so the swap hands the next pass an empty buffer that need not
    // be allocated again.
    due.clear();
    due.swap(m_lDueStorage);
}
