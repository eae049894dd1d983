#pragma once
// Routines: C++20 coroutines that run across frames, started on a component.
//
//   engine::Routine Blink(Light& l) {
//       while (true) {
//           l.toggle();
//           co_await engine::WaitSeconds{0.5f};
//       }
//   }
//   component.startRoutine(Blink(light));
//
// A routine runs its first step inside startRoutine(), up to its first co_await. It stops when its
// component's object is deactivated or destroyed, and by stopRoutine() / stopAllRoutines().

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Scheduler;
struct RoutineState;

/// The return type of a routine coroutine. Owns the coroutine until it is started.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True when this holds a coroutine not yet started.
    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine (the world takes it when starting).
    Handle release();

    // Awaiting a routine inside another starts it on the same component and waits until it ends.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle handle_ = nullptr;
};

/// A started routine: tells whether it still runs, can stop it, and can be awaited.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    /// True while the routine has neither ended nor been stopped.
    bool isRunning() const;
    /// Stops the routine (no further step runs).
    void stop() const;
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

    bool await_ready() const noexcept { return !isRunning(); }
    bool await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}

    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

/// Waits until the next frame's routine phase.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled; holds at time scale 0).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of unscaled time (runs at time scale 0).
struct WaitUnscaledSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` on the monotonic wall clock (a task delay).
struct WaitRealSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until right after the next physics step (never at time scale 0).
struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the end of the current frame, after drawing.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Awaitables that own non-trivial members have constructors: g++ 12 destroys an aggregate-initialised
// temporary in a co_await expression twice.

/// Waits until the predicate is true; tested once per frame in the routine phase.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until an asynchronous operation is done; tested once per frame.
struct WaitAsync {
    explicit WaitAsync(AsyncOperationPtr op) : operation(std::move(op)) {}
    AsyncOperationPtr operation;
    bool await_ready() const { return !operation || operation->isDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// What a suspended routine waits for.
enum class RoutineWait { None, NextFrame, Seconds, UnscaledSeconds, RealSeconds, PhysicsStep, EndOfFrame, Until, Async, Routine };

/// Internal state of a started routine, shared by the world's wait lists and handles.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    enum class Status { Running, Finished, Stopped };

    Routine::Handle handle = nullptr;
    Scheduler* scheduler = nullptr;
    Ref<Component> owner;
    bool hasOwner = false;
    Status status = Status::Running;
    bool executing = false;
    std::vector<std::shared_ptr<RoutineState>> waiters;

    RoutineWait wait = RoutineWait::None;
    double due = 0.0;
    std::int64_t suspendedFrame = 0;  // frame waits resume in a later frame only
    std::function<bool()> predicate;
    AsyncOperationPtr operation;

    ~RoutineState();
};

}  // namespace engine
