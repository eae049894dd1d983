#pragma once
// Calls to listeners that another thread may remove: the removal waits for a call already running.

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

/// Keeps track of the calls in progress to listeners that an owner keeps under its own mutex, so that
/// the thread removing a listener can wait until no other thread is still inside a call of it. A
/// listener may remove itself, or another one, from inside its call without waiting for itself.
class ListenerCalls {
public:
    /// Runs `call()` unless `listening()`, read under `mutex`, says the listener `key` is gone. The
    /// check and the start of the call are one step for waitForCalls; `mutex` is free during the call.
    template <class Listening, class Call>
    void call(std::mutex& mutex, const void* key, Listening listening, Call call);

    /// Called under `lock` right after the listener `key` was removed: returns once no other thread
    /// is inside a call of it. [Limit: not from a call that the thread being waited for waits on]
    void waitForCalls(std::unique_lock<std::mutex>& lock, const void* key);

private:
    void end(std::mutex& mutex, const void* key);

    std::condition_variable done_;
    std::vector<std::pair<const void*, std::thread::id>> running_;
};

template <class Listening, class Call>
void ListenerCalls::call(std::mutex& mutex, const void* key, Listening listening, Call call)
{
    {
        const std::lock_guard lock(mutex);
        if (!listening()) {
            return;
        }
        running_.emplace_back(key, std::this_thread::get_id());
    }
    // Ends the mark even when the listener throws.
    struct End {
        ListenerCalls& calls;
        std::mutex& mutex;
        const void* key;
        ~End() { calls.end(mutex, key); }
    };
    const End end{*this, mutex, key};
    call();
}

}  // namespace engine
