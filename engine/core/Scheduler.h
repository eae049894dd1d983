#pragma once
// The world's timed work: routines and their waits, invokes by name, delayed tasks and main-thread posts.
// Internal to the engine core: the world runs its phases, components and routine awaiters reach it
// through the world; game code uses Component and World.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Clock;
class Component;
class Log;
class Object;

class Scheduler {
public:
    Scheduler(Clock& clock, Log& log);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- routines ---
    /// Starts a routine and runs it to its first wait; an owner that is inactive or destroyed refuses it.
    RoutineHandle startRoutine(Component* owner, Routine routine);
    void stopRoutine(const std::shared_ptr<RoutineState>& state);
    void waitRoutine(RoutineState& state, RoutineWait wait, double seconds = 0.0);
    void waitUntil(RoutineState& state, std::function<bool()> predicate);
    void waitAsync(RoutineState& state, AsyncOperationPtr operation);
    void waitOnRoutine(RoutineState& state, RoutineState& target);

    // --- invokes and tasks ---
    void addInvoke(Component& target, std::string_view method, float first, float period);
    void cancelInvoke(const Component& target, std::string_view method);
    bool isInvoking(const Component& target, std::string_view method) const;
    /// Runs `work` after `seconds` on the monotonic clock, unless `owner` was destroyed.
    void runAfter(const Object* owner, double seconds, std::function<void()> work);
    /// Queues work for the next drainPosts(); safe from any thread.
    void post(std::function<void()> work);

    // --- the world's frame phases ---
    void drainPosts();
    void runInvokes();
    void runDelayedTasks();
    /// Resumes the routines whose frame wait (next frame, seconds, predicate, operation) is over.
    void resumeFrameWaits();
    void resumePhysicsStepWaits() { resumeList(fixedWaits_); }
    void resumeEndOfFrameWaits() { resumeList(endOfFrameWaits_); }
    /// Forgets every waiting routine (the world is going).
    void dropWaits();

private:
    struct InvokeEntry {
        Ref<Component> target;
        std::string method;
        double due = 0.0;
        double period = -1.0;
    };
    struct DelayedTask {
        std::shared_ptr<ObjectControl> owner;
        bool hasOwner = false;
        double due = 0.0;
        std::function<void()> work;
    };

    void resumeRoutine(const std::shared_ptr<RoutineState>& state);
    void finishRoutine(const std::shared_ptr<RoutineState>& state, RoutineState::Status status);
    void resumeList(std::vector<std::shared_ptr<RoutineState>>& list);

    Clock& clock_;
    Log& log_;
    std::vector<std::shared_ptr<RoutineState>> frameWaits_;
    std::vector<std::shared_ptr<RoutineState>> scannedWaits_;  // empty storage for resumeFrameWaits
    std::vector<std::shared_ptr<RoutineState>> fixedWaits_;
    std::vector<std::shared_ptr<RoutineState>> endOfFrameWaits_;
    std::vector<InvokeEntry> invokes_;
    std::vector<DelayedTask> delayedTasks_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posts_;
    std::vector<std::function<void()>> drainedPosts_;  // empty storage for drainPosts
};

}  // namespace engine
