/*
 * Holds coroutines, invokes by name, delayed tasks and posted work in vectors, and runs what is
 * due when the matching phase method is called. startRoutine runs a routine to its first wait; the
 * wait methods then file its state in the list for that kind of wait, or with the routine it waits
 * for. A phase passes waiting states to resumeRoutine, and finishRoutine destroys the coroutine
 * and resumes the routines waiting on it. Work run by a phase may add more of its kind, so a phase
 * moves its list aside first or walks it by index. Only the post queue is locked.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Matches by address and keeps the order of the rest. A state that is not in the list is ignored.
void eraseRoutine(std::vector<std::shared_ptr<RoutineState>>& list, const RoutineState* state)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == state; });
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

Scheduler::Scheduler(Clock& clock, Log& log) : clock_(clock), log_(log)
{
}

Scheduler::~Scheduler() = default;

// finishRoutine is not called for the dropped states, so routines waiting on them are not resumed
// either.
void Scheduler::dropWaits()
{
    for (auto* list : {&frameWaits_, &fixedWaits_, &endOfFrameWaits_}) {
        list->clear();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Scheduler::startRoutine(Component* owner, Routine routine)
{
    if (!routine.valid()) {
        return {};
    }
    if (owner != nullptr && (owner->isDestroyed() || !owner->gameObject().activeInHierarchy())) {
        log_.error("Coroutine couldn't be started because the game object '" +
                    (owner->owner_ != nullptr ? owner->gameObject().name() : std::string()) + "' is inactive!");
        return {};
    }
    // The state takes the coroutine handle over from the Routine, and the promise gets a plain
    // pointer back to it. It has to be owned by a shared_ptr because the wait methods call
    // shared_from_this.
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.release();
    state->handle.promise().state = state.get();
    state->scheduler = this;
    if (owner != nullptr) {
        state->owner = Ref<Component>(owner);
        state->hasOwner = true;
        // Listed before the first step: a routine that ends within that step is erased from this
        // list by finishRoutine.
        owner->routines_.push_back(state);
    }
    // The first step runs inside this call, so the routine may already be over when the handle is
    // returned.
    resumeRoutine(state);
    return RoutineHandle(state);
}

void Scheduler::stopRoutine(const std::shared_ptr<RoutineState>& state)
{
    if (!state || state->status != RoutineState::Status::Running) {
        return;
    }
    // A coroutine must not be destroyed while it runs, so one that is stopped from within its own
    // step is only marked here and resumeRoutine ends it.
    if (state->executing) {
        state->status = RoutineState::Status::Stopped;  // torn down when its step returns
        return;
    }
    finishRoutine(state, RoutineState::Status::Stopped);
}

// The one place where a routine ends. The null handle marks a routine already ended, so a second
// call does nothing. Entries left in a wait list are not searched for: the phases skip them later
// because their status is no longer Running.
void Scheduler::finishRoutine(const std::shared_ptr<RoutineState>& state, RoutineState::Status status)
{
    if (!state->handle) {
        return;
    }
    state->status = status;
    state->wait = RoutineWait::None;
    state->handle.destroy();
    state->handle = nullptr;
    state->predicate = nullptr;
    state->operation = nullptr;
    // The owner's list is touched only while its control block still points to an object; a
    // destroyed owner has no list to erase from.
    if (Component* owner = state->owner.unsafeRaw(); owner != nullptr && state->owner.controlBlock()->object != nullptr) {
        eraseRoutine(owner->routines_, state.get());
    }
    // Taken out first because resuming a waiter runs foreign code. Waiters go on at once, inside
    // this call, whether the routine finished or was stopped.
    auto waiters = std::move(state->waiters);
    state->waiters.clear();
    for (auto& waiter : waiters) {
        resumeRoutine(waiter);
    }
}

// Runs one step, up to the next wait or the end. A state that is no longer running is skipped,
// which is what lets old entries stay in the wait lists.
void Scheduler::resumeRoutine(const std::shared_ptr<RoutineState>& state)
{
    if (state->status != RoutineState::Status::Running || !state->handle) {
        return;
    }
    // hasOwner tells a routine started without an owner from one whose owner has gone: the first
    // runs on, the second is stopped. An owner whose object is inactive at this moment also ends
    // the routine for good, it does not pause it.
    if (state->hasOwner) {
        Component* owner = state->owner.get();
        if (owner == nullptr || !owner->gameObject().activeInHierarchy()) {
            finishRoutine(state, RoutineState::Status::Stopped);
            return;
        }
    }
    state->wait = RoutineWait::None;
    state->executing = true;
    state->handle.resume();
    state->executing = false;
    if (state->handle.done()) {
        // The exception lives in the promise, so it is logged before finishRoutine destroys the
        // coroutine. It goes no further than the log, and the waiters are resumed as after a
        // normal end.
        if (auto failure = state->handle.promise().failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                log_.error(std::string("Routine failed: ") + e.what());
            } catch (...) {
                log_.error("Routine failed");
            }
        }
        // A stop requested during the last step is kept as the final status.
        finishRoutine(state, state->status == RoutineState::Status::Stopped ? RoutineState::Status::Stopped
                                                                             : RoutineState::Status::Finished);
    } else if (state->status == RoutineState::Status::Stopped) {
        // The step ended at a wait, but stopRoutine had marked the routine while it was executing.
        finishRoutine(state, RoutineState::Status::Stopped);
    }
}

// Files the running state under its kind of wait. `seconds` counts only for the three timed kinds,
// each on its own clock: with time() at 12.5, a Seconds wait of 2 is due at 14.5.
void Scheduler::waitRoutine(RoutineState& state, RoutineWait wait, double seconds)
{
    // A routine stopped during this step enters no list; resumeRoutine ends it as soon as the step
    // returns.
    if (state.status != RoutineState::Status::Running) {
        return;
    }
    state.wait = wait;
    state.suspendedFrame = clock_.frameCount();
    switch (wait) {
    case RoutineWait::Seconds:
        state.due = clock_.time() + seconds;
        break;
    case RoutineWait::UnscaledSeconds:
        state.due = clock_.unscaledTime() + seconds;
        break;
    case RoutineWait::RealSeconds:
        state.due = clock_.monotonicSeconds() + seconds;
        break;
    default:
        break;
    }
    auto shared = state.shared_from_this();
    if (wait == RoutineWait::PhysicsStep) {
        fixedWaits_.push_back(std::move(shared));
    } else if (wait == RoutineWait::EndOfFrame) {
        endOfFrameWaits_.push_back(std::move(shared));
    } else {
        frameWaits_.push_back(std::move(shared));
    }
}

void Scheduler::waitUntil(RoutineState& state, std::function<bool()> predicate)
{
    state.predicate = std::move(predicate);
    waitRoutine(state, RoutineWait::Until);
}

void Scheduler::waitAsync(RoutineState& state, AsyncOperationPtr operation)
{
    state.operation = std::move(operation);
    waitRoutine(state, RoutineWait::Async);
}

// The state enters no wait list: the target's finishRoutine resumes it. The target must therefore
// not have ended yet, as its waiters are resumed once, at its end.
void Scheduler::waitOnRoutine(RoutineState& state, RoutineState& target)
{
    if (state.status != RoutineState::Status::Running) {
        return;
    }
    state.wait = RoutineWait::Routine;
    target.waiters.push_back(state.shared_from_this());
}

void Scheduler::resumeList(std::vector<std::shared_ptr<RoutineState>>& list)
{
    if (list.empty()) {
        return;
    }
    // Moved out so that a routine which waits for the same phase again lands in the emptied list
    // and runs in the next pass, not in this one.
    auto ready = std::move(list);
    list.clear();
    for (auto& state : ready) {
        resumeRoutine(state);
    }
}

void Scheduler::resumeFrameWaits()
{
    if (frameWaits_.empty()) {
        return;
    }
    // The waits are looked at in a second list so that routines resumed now can wait again in the first;
    // both keep their storage, so a frame allocates nothing here.
    std::vector<std::shared_ptr<RoutineState>> waiting;
    // After the two swaps `waiting` holds the entries and frameWaits_ the empty spare storage,
    // ready for waits begun during the pass.
    waiting.swap(scannedWaits_);
    waiting.swap(frameWaits_);
    size_t kept = 0;
    // The states lie apart in memory: each is asked for a few turns ahead of its own (its status, then
    // its wait on the next line).
    constexpr size_t Ahead = 4;
    for (size_t i = 0; i < waiting.size(); ++i) {
        if (i + Ahead < waiting.size()) {
            const auto* ahead = reinterpret_cast<const char*>(waiting[i + Ahead].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        auto& state = waiting[i];
        if (state->status != RoutineState::Status::Running) {
            continue;
        }
        if (state->suspendedFrame == clock_.frameCount()) {
            // Until something has been dropped, `kept` equals `i` and the pointer is moved onto
            // itself, which shared_ptr allows.
            waiting[kept++] = std::move(state);  // suspended during this frame's Update
            continue;
        }
        bool ready = true;
        switch (state->wait) {
        case RoutineWait::Seconds:
            ready = clock_.time() >= state->due;
            break;
        case RoutineWait::UnscaledSeconds:
            ready = clock_.unscaledTime() >= state->due;
            break;
        case RoutineWait::RealSeconds:
            ready = clock_.monotonicSeconds() >= state->due;
            break;
        case RoutineWait::Until:
            // An empty predicate, like a null operation below, counts as fulfilled, so the routine
            // cannot hang on it.
            ready = !state->predicate || state->predicate();
            break;
        case RoutineWait::Async:
            ready = !state->operation || state->operation->isDone();
            break;
        default:
            break;
        }
        if (ready) {
            resumeRoutine(state);
        } else {
            waiting[kept++] = std::move(state);
        }
    }
    // Still waiting first, in their order, then the waits begun during this pass.
    waiting.resize(kept);
    // With A, B and C waiting, B due and waiting again at once, the new order is A, C, B.
    waiting.insert(waiting.end(), std::make_move_iterator(frameWaits_.begin()),
                   std::make_move_iterator(frameWaits_.end()));
    frameWaits_.clear();
    waiting.swap(frameWaits_);
    waiting.swap(scannedWaits_);
}

// ---------------------------------------------------------------- invokes and tasks

void Scheduler::addInvoke(Component& target, std::string_view method, float first, float period)
{
    invokes_.push_back({Ref<Component>(&target), std::string(method), clock_.time() + std::max(0.0f, first),
                        period < 0.0f ? -1.0 : static_cast<double>(period)});
}

// An empty method name matches every invoke of the target. Entries are only emptied, not erased,
// because this may be called from a method that runInvokes is calling, whose index must stay
// valid.
void Scheduler::cancelInvoke(const Component& target, std::string_view method)
{
    for (auto& entry : invokes_) {
        if (entry.target.is(&target) && (method.empty() || entry.method == method)) {
            entry.target.reset();
        }
    }
}

bool Scheduler::isInvoking(const Component& target, std::string_view method) const
{
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return e.target.get() == &target && (method.empty() || e.method == method);
    });
}

void Scheduler::runInvokes()
{
    // Bounds the calls made up for one entry in a pass. With due 1.0, period 0.25 and now 1.6 the
    // method is called for 1.0, 1.25 and 1.5, and the entry is next due at 1.75.
    constexpr int MaxCatchUp = 1000;
    const double now = clock_.time();
    // Entries are reached by index each time: the called method may add invokes and so move the
    // vector's storage. Those added are visited in this same pass.
    for (size_t i = 0; i < invokes_.size(); ++i) {
        for (int n = 0; n < MaxCatchUp; ++n) {
            Component* target = invokes_[i].target.get();
            if (target == nullptr || invokes_[i].due > now) {
                break;
            }
            // Copied, and the entry brought up to date, before the call, since no reference into
            // the vector may be used after it. A single invoke is already emptied by then, so
            // isInvoking no longer reports it from within its own method.
            const std::string method = invokes_[i].method;
            if (invokes_[i].period < 0.0) {
                invokes_[i].target.reset();
            } else if (invokes_[i].period == 0.0) {
                invokes_[i].due = now + 1e-9;  // once a frame
            } else {
                invokes_[i].due += invokes_[i].period;
            }
            target->callMethod(method);
        }
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return !e.target; }),
                   invokes_.end());
}

void Scheduler::runAfter(const Object* owner, double seconds, std::function<void()> work)
{
    DelayedTask task;
    task.hasOwner = owner != nullptr;
    if (owner != nullptr) {
        // Only the control block is kept, so a pending task does not keep its owner alive.
        task.owner = owner->control();
    }
    task.due = clock_.monotonicSeconds() + seconds;
    task.work = std::move(work);
    delayedTasks_.push_back(std::move(task));
}

void Scheduler::runDelayedTasks()
{
    if (delayedTasks_.empty()) {
        return;
    }
    const double now = clock_.monotonicSeconds();
    std::vector<DelayedTask> due;
    // Due tasks move to the tail in the order they were queued, not by due time: at 4, tasks due
    // at 5, 2, 9 and 3 leave 5 and 9 waiting and run 2, then 3. They are taken out first because a
    // task may call runAfter.
    auto keep = std::stable_partition(delayedTasks_.begin(), delayedTasks_.end(),
                                      [&](const DelayedTask& t) { return t.due > now; });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(delayedTasks_.end()));
    delayedTasks_.erase(keep, delayedTasks_.end());
    for (auto& task : due) {
        // Asked just before each task, so an owner destroyed by an earlier task of this pass
        // cancels its later ones.
        if (task.hasOwner && !task.owner->alive) {
            continue;
        }
        task.work();
    }
}

void Scheduler::post(std::function<void()> work)
{
    const std::lock_guard lock(postMutex_);
    posts_.push_back(std::move(work));
}

void Scheduler::drainPosts()
{
    // Posts of this pass run from a second list, whose storage is kept between frames like the queue's.
    std::vector<std::function<void()>> work;
    work.swap(drainedPosts_);
    {
        // The lock covers only the swap. The work runs without it, since a callback may call
        // post(), which would deadlock on the mutex; what it posts waits for the next call.
        const std::lock_guard lock(postMutex_);
        if (posts_.empty()) {
            work.swap(drainedPosts_);
            return;
        }
        work.swap(posts_);
    }
    for (auto& w : work) {
        w();
    }
    // Destroys the functions and what they captured now, and leaves only the storage for the next
    // call.
    work.clear();
    work.swap(drainedPosts_);
}

}  // namespace engine
