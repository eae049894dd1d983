/*
 * Holds calls until the time passed to pump() reaches their due time. after() stamps an entry from
 * the last pumped time under the mutex; pump() moves the due entries out under the same mutex but
 * runs them after releasing it, so a running call may itself queue or clear calls.
 */
#include "services/DelayedCalls.h"

#include <algorithm>

namespace services {

void DelayedCalls::after(double seconds, std::function<void()> work)
{
    if (!work) {
        return;
    }
    // Negated so that NaN, for which every comparison is false, also becomes 0.
    if (!(seconds > 0.0)) {
        seconds = 0.0;
    }
    const std::lock_guard lock(mutex_);
    entries_.push_back({now_.load(std::memory_order_relaxed) + seconds, nextOrder_++, std::move(work)});
    queued_.store(entries_.size(), std::memory_order_release);
}

void DelayedCalls::pump(double now)
{
    now_.store(now, std::memory_order_relaxed);
    if (queued_.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::vector<Entry> due;
    {
        const std::lock_guard lock(mutex_);
        // Waiting entries go to the front and due ones behind them: at now = 5, dues 4, 6, 5
        // become 6 | 4, 5, and the last two are taken.
        const auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                                [&](const Entry& e) { return e.due > now; });
        due.assign(std::make_move_iterator(keep), std::make_move_iterator(entries_.end()));
        entries_.erase(keep, entries_.end());
        queued_.store(entries_.size(), std::memory_order_relaxed);
    }
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& entry : due) {
        entry.work();
    }
}

void DelayedCalls::clear()
{
    // Swapped out so the dropped calls are destroyed after the lock is released; a captured
    // object's destructor may then use this list.
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped.swap(entries_);
        queued_.store(0, std::memory_order_relaxed);
    }
}

std::size_t DelayedCalls::pending() const
{
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

double DelayedCalls::now() const
{
    return now_.load(std::memory_order_relaxed);
}

}  // namespace services
