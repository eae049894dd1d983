#pragma once
// Calls that fall due on the world's monotonic clock; a stand-in's way of answering "later".

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace services {

/// A thread-safe list of calls, each due a number of seconds after it was queued. Time is what the
/// owner last passed to pump(), so queuing never reads a clock and works from any thread.
class DelayedCalls {
public:
    /// `now`: the clock's reading at creation, in seconds.
    explicit DelayedCalls(double now = 0.0) : now_(now) {}

    /// Queues `work` to run `seconds` after the last pump (at the next pump at the earliest);
    /// safe from any thread. [Limit: negative or NaN delays count as 0]
    void after(double seconds, std::function<void()> work);
    /// Runs every call due at `now` (seconds), earliest first and in queuing order among equals.
    /// Calls queued while it runs wait for a later pump. Main thread.
    void pump(double now);
    /// Drops every queued call.
    void clear();
    /// Number of calls waiting.
    std::size_t pending() const;
    /// The time of the last pump, in seconds.
    double now() const;

private:
    struct Entry {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> work;
    };

    mutable std::mutex mutex_;
    std::atomic<double> now_ = 0.0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Entry> entries_;
    // The length of entries_, written under the lock: a pump with nothing queued takes no lock.
    std::atomic<std::size_t> queued_ = 0;
};

}  // namespace services
