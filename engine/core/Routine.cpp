/*
 * Links co_await to the scheduler. Each await_suspend() takes the RoutineState from the suspended
 * coroutine's promise and hands it to the scheduler with what it waits for, so promise.state must
 * be set before the first co_await that suspends. The coroutine frame has one owner at a time: a
 * Routine until release(), and a RoutineState once its handle is set; each destroys the frame it
 * still holds.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept
{
    // Without this test, a self-move would destroy the very frame it is meant to keep.
    if (this != &o) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_) {
        handle_.destroy();
    }
}

Routine::Handle Routine::release()
{
    Handle h = handle_;
    // Cleared so that the destructor doesn't destroy a frame that now belongs to the caller.
    handle_ = nullptr;
    return h;
}

bool Routine::await_suspend(Handle awaiting)
{
    RoutineState* parent = awaiting.promise().state;
    Component* owner = parent->hasOwner ? parent->owner.get() : nullptr;
    const RoutineHandle child = parent->scheduler->startRoutine(owner, std::move(*this));
    // The child may end within its first step, inside startRoutine(). Returning false then resumes
    // the parent at once, rather than queuing it behind a routine that has already ended.
    if (!child.isRunning()) {
        return false;
    }
    parent->scheduler->waitOnRoutine(*parent, *child.state());
    return true;
}

bool RoutineHandle::isRunning() const
{
    return state_ && state_->status == RoutineState::Status::Running;
}

void RoutineHandle::stop() const
{
    if (state_ && state_->scheduler != nullptr) {
        state_->scheduler->stopRoutine(state_);
    }
}

bool RoutineHandle::await_suspend(Routine::Handle awaiting) const
{
    if (!isRunning()) {
        return false;
    }
    RoutineState* parent = awaiting.promise().state;
    parent->scheduler->waitOnRoutine(*parent, *state_);
    return true;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const
{
    RoutineState* s = h.promise().state;
    s->scheduler->waitRoutine(*s, RoutineWait::NextFrame);
}

void WaitSeconds::await_suspend(Routine::Handle h) const
{
    RoutineState* s = h.promise().state;
    s->scheduler->waitRoutine(*s, RoutineWait::Seconds, seconds);
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle h) const
{
    RoutineState* s = h.promise().state;
    s->scheduler->waitRoutine(*s, RoutineWait::UnscaledSeconds, seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const
{
    RoutineState* s = h.promise().state;
    s->scheduler->waitRoutine(*s, RoutineWait::RealSeconds, seconds);
}

void WaitPhysicsStep::await_suspend(Routine::Handle h) const
{
    RoutineState* s = h.promise().state;
    s->scheduler->waitRoutine(*s, RoutineWait::PhysicsStep);
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const
{
    RoutineState* s = h.promise().state;
    s->scheduler->waitRoutine(*s, RoutineWait::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) const
{
    RoutineState* s = h.promise().state;
    // Reached only when await_ready() found a predicate that returned false, so it is not empty
    // here.
    s->scheduler->waitUntil(*s, predicate);
}

void WaitAsync::await_suspend(Routine::Handle h) const
{
    RoutineState* s = h.promise().state;
    s->scheduler->waitAsync(*s, operation);
}

RoutineState::~RoutineState()
{
    // final_suspend() always suspends, so even a finished frame doesn't free itself and has to be
    // destroyed here. For a stopped routine this also runs the destructors of its locals.
    if (handle) {
        handle.destroy();
    }
}

}  // namespace engine
