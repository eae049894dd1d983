#include "services/DelayedCalls.h"

#include <algorithm>

namespace services {

void DelayedCalls::after(double seconds, std::function<void()> work)
{
    if (!work) {
        return;
    }
    if (!(seconds > 0.0)) {
        seconds = 0.0;
    }
    const std::lock_guard lock(mutex_);
    entries_.push_back({now_ + seconds, nextOrder_++, std::move(work)});
}

void DelayedCalls::pump(double now)
{
    std::vector<Entry> due;
    {
        const std::lock_guard lock(mutex_);
        now_ = now;
        const auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                                [&](const Entry& e) { return e.due > now; });
        due.assign(std::make_move_iterator(keep), std::make_move_iterator(entries_.end()));
        entries_.erase(keep, entries_.end());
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
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped.swap(entries_);
    }
}

std::size_t DelayedCalls::pending() const
{
    const std::lock_guard lock(mutex_);
    return entries_.size();
}

double DelayedCalls::now() const
{
    const std::lock_guard lock(mutex_);
    return now_;
}

}  // namespace services
