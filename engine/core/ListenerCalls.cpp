/*
 * Lets a thread that removes a listener wait for other threads to leave it: call() adds a mark to
 * running_, end() takes it away and wakes the waiters.
 */
#include "engine/core/ListenerCalls.h"

#include <algorithm>

namespace engine {

void ListenerCalls::waitForCalls(std::unique_lock<std::mutex>& lock, const void* key)
{
    const std::thread::id self = std::this_thread::get_id();
    done_.wait(lock, [&] {
        return std::none_of(running_.begin(), running_.end(),
                            [&](const auto& running) { return running.first == key && running.second != self; });
    });
}

void ListenerCalls::end(std::mutex& mutex, const void* key)
{
    const std::pair<const void*, std::thread::id> mine(key, std::this_thread::get_id());
    {
        const std::lock_guard lock(mutex);
        // Takes away one mark only, as a listener entered again on this thread has several equal
        // ones.
        const auto found = std::find(running_.begin(), running_.end(), mine);
        if (found != running_.end()) {
            running_.erase(found);
        }
    }
    done_.notify_all();
}

}  // namespace engine
