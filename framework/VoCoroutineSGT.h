#pragma once
// The game's one scheduler: delayed calls, frame hooks, waits on operations and routines, and a list
// of actions run every frame. It survives scene loads.
//
// Frame order of its own work: the per-frame list runs in Update; a delayed call registers in the
// routine phase one frame after WaitTime; the timer pass runs in LateUpdate, after the routine phase,
// so a call registered in this frame is seen by this frame's pass.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"
#include "framework/EventArgs.h"
#include "framework/MonoSingleton.h"
#include "framework/eGameMode.h"

/// The scheduler service (reach it as Single::Coroutine()).
class VoCoroutineSGT : public MonoSingleton<VoCoroutineSGT> {
public:
    /// One pending delayed call.
    class WaitObject {
    public:
        /// A call of `pAction` `fDelay` seconds from now (monotonic clock), tagged with the current
        /// play mode (Main when no in-game driver exists).
        WaitObject(engine::Action<> pAction, float fDelay, bool bServer);
        /// A call of `pActionArgs` with `Args` `fDelay` seconds from now; not exempt, mode Main.
        WaitObject(engine::Action<const EventArgsPtr&> pActionArgs, EventArgsPtr Args, float fDelay);

        /// Decides the record in a timer pass: false while it is not due; true once it has been
        /// dropped (the play mode changed and it is not bServer) or has run its actions.
        bool excute();
        /// As excute(), with the monotonic time of the pass in ticks.
        bool excute(std::int64_t nowTicks);

        /// Due time in 100-nanosecond ticks of the monotonic clock, so that wall-clock changes
        /// (daylight saving, a manual clock change) neither delay nor hasten it.
        std::int64_t alarmTime = 0;
        /// What to run, or null.
        engine::Action<> pAction;
        /// A second kind of payload: an action taking one event argument, or null.
        engine::Action<const EventArgsPtr&> pActionArgs;
        /// The argument handed to pActionArgs.
        EventArgsPtr Args;
        /// Exempt from the play-mode test.
        bool bServer = false;
        /// The play mode at registration.
        eGameMode eCrateMode = eGameMode::Main;
    };

    /// Pending delayed calls in registration order.
    std::vector<WaitObject> m_lWaitInvoke;
    /// Actions run every frame, in order; duplicates allowed (shared so a running entry survives
    /// changes of the list).
    std::vector<std::shared_ptr<const engine::Action<>>> list_Update;

    /// Runs `pAction` `fDelay` seconds after its registration, which happens one frame after this
    /// call; runs at time scale 0 and across pauses. Dropped when the play mode changed before it
    /// fell due (unless `bServer`) and skipped when its target was destroyed. Null does nothing.
    void WaitTime(engine::Action<> pAction, float fDelay, bool bServer = false);
    /// The routine behind WaitTime, not started. With a null action, a plain wait of `fDelay`
    /// seconds of game time (scaled) that another routine can await.
    engine::Routine InvokeToWaitTime(engine::Action<> pAction, float fDelay, bool bServer = false);
    /// Runs `pAction` once in the next frame, after the frame's Update hooks.
    void NextUpdate(engine::Action<> pAction);
    /// Runs `pAction` once right after the next physics step (never while the time scale is 0).
    void NextFixed(engine::Action<> pAction);
    /// Runs `pAction` once at the end of the current frame, after drawing.
    void NextFrame(engine::Action<> pAction);
    /// Runs `pAction` with the request's done flag once the web request has finished (false for none).
    void WWW(engine::Action<bool> pAction, std::shared_ptr<engine::WebRequest> pWWW);
    /// Runs `pAction` with the operation's done flag once the operation has finished (false for none).
    void Async(engine::Action<bool> pAction, engine::AsyncOperationPtr pAsync);
    /// Starts `pRoutine` on the scheduler and runs `pAction` once it has ended; with a null action
    /// the routine is not started.
    void Routine(engine::Action<> pAction, engine::Routine pRoutine);
    /// Appends an action to the per-frame list (again if it is there already), then drops null entries.
    void Add_UpdateAction(engine::Action<> _act);
    /// Removes the first entry equal to the action (same target and method), then drops null entries.
    void Del_UpdateAction(const engine::Action<>& _act);
    /// Discards every pending delayed call.
    void CleanUpWork();

    /// Moves the scheduler under the persistent parent.
    void OnInitialize() override;
    void OnFinalize() override {}
    /// Runs the per-frame list.
    void Update() override;
    /// Runs the timer pass.
    void LateUpdate() override;

    /// The monotonic clock of the current world in 100-nanosecond ticks.
    static std::int64_t NowTicks();

private:
    void RunTimerPass();
    /// Empty between timer passes; keeps the storage of the records a pass takes out.
    std::vector<WaitObject> m_lDueStorage;
    /// No pending record is due before this, while the list holds m_uAlarmsKnown records (a record
    /// added by other means than a registration makes the next pass look at them all).
    std::int64_t m_lEarliestAlarm = std::numeric_limits<std::int64_t>::max();
    std::size_t m_uAlarmsKnown = 0;
    /// True once this scheduler's memory is gone (destroyed at once by one of its own actions).
    static bool IsFreed(const engine::Ref<VoCoroutineSGT>& self) { return self.controlBlock()->object == nullptr; }

};
