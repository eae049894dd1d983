#pragma once
// The components of one kind that an engine area steps each frame, kept while they are switched on, in
// the order they registered: a frame walks the ones on, not every one made (pooled objects keep many
// switched off).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

/// Each component is known by its registration number (1 up, given by the area; 0: not registered).
template <class T>
class SwitchedOnList {
public:
    /// Lists or unlists a registered component (OnEnable, OnDisable, OnDestroy); a second call is no change.
    void setOn(T& item, std::uint64_t number, bool on)
    {
        if (number == 0) {
            return;
        }
        const auto at = lowerBound(number);
        const bool listed = at != entries_.end() && at->number == number;
        if (on && !listed) {
            entries_.insert(at, Entry{number, Ref<T>(&item)});
            ++changes_;
        } else if (!on && listed) {
            entries_.erase(at);
            ++changes_;
        }
    }

    /// Calls `visit` for each listed component that registered before `limit` and is active and enabled,
    /// in registration order. One that an earlier visit switches on or off is visited or skipped as it
    /// then is: the next one is looked up after every visit.
    template <class Visit>
    void forEachBefore(std::uint64_t limit, Visit visit)
    {
        // The components lie apart in memory: each (and its liveness record) is asked for a few turns
        // ahead of its own.
        constexpr std::size_t Ahead = 4;
        std::size_t i = 0;
        while (i < entries_.size() && entries_[i].number < limit) {
            if (i + Ahead < entries_.size()) {
                const Entry& ahead = entries_[i + Ahead];
                __builtin_prefetch(ahead.item.unsafeRaw());
                __builtin_prefetch(ahead.item.controlBlock().get());
            }
            const std::uint64_t number = entries_[i].number;
            T* item = entries_[i].item.get();
            if (item != nullptr && item->isActiveAndEnabled()) {
                const std::uint64_t changes = changes_;
                visit(*item);
                if (changes_ != changes) {
                    // The list changed under the visit: the next is the first registered after this one.
                    i = static_cast<std::size_t>(lowerBound(number + 1) - entries_.begin());
                    continue;
                }
            }
            ++i;  // unchanged: the next registered is the next entry
        }
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t number = 0;
        Ref<T> item;
    };

    typename std::vector<Entry>::iterator lowerBound(std::uint64_t number)
    {
        return std::lower_bound(entries_.begin(), entries_.end(), number,
                                [](const Entry& e, std::uint64_t n) { return e.number < n; });
    }

    std::vector<Entry> entries_;
    std::uint64_t changes_ = 0;  // counts the entries added and removed
};

}  // namespace engine
