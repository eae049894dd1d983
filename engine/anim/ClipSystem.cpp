#include "engine/anim/ClipSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
void ClipSystem::OnList<T>::setOn(T& item, std::uint64_t number, bool on)
{
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), number,
                                     [](const Entry& e, std::uint64_t n) { return e.number < n; });
    const bool listed = at != entries_.end() && at->number == number;
    if (on && !listed) {
        entries_.insert(at, Entry{number, Ref<T>(&item)});
    } else if (!on && listed) {
        entries_.erase(at);
    }
}

template <class T>
template <class Visit>
void ClipSystem::OnList<T>::forEachBefore(std::uint64_t limit, Visit visit)
{
    // Found anew after every visit: a visit's clip events may switch others on or off.
    std::uint64_t next = 0;
    while (true) {
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), next,
                                         [](const Entry& e, std::uint64_t n) { return e.number < n; });
        if (at == entries_.end() || at->number >= limit) {
            return;
        }
        next = at->number + 1;
        T* item = at->item.get();
        if (item != nullptr && item->isActiveAndEnabled()) {
            visit(*item);
        }
    }
}

void ClipSystem::onBeforeLateUpdate()
{
    const float dt = world().clock().deltaTime();
    // Snapshots: objects made by a clip event join in the next frame.
    animators_.forEachBefore(nextNumber_, [](Animator& a) { a.evaluate(); });
    players_.forEachBefore(nextNumber_, [dt](ClipPlayer& p) { p.advance(dt); });
}

void ClipSystem::add(ClipPlayer& player)
{
    player.number_ = nextNumber_++;
    setOn(player, player.isActiveAndEnabled());
}

void ClipSystem::add(Animator& animator)
{
    animator.number_ = nextNumber_++;
    setOn(animator, animator.isActiveAndEnabled());
}

void ClipSystem::setOn(ClipPlayer& player, bool on)
{
    if (player.number_ != 0) {
        players_.setOn(player, player.number_, on);
    }
}

void ClipSystem::setOn(Animator& animator, bool on)
{
    if (animator.number_ != 0) {
        animators_.setOn(animator, animator.number_, on);
    }
}

bool ClipSystem::firstReportOfMissingClip(std::string_view name)
{
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) != reportedMissing_.end()) {
        return false;
    }
    reportedMissing_.emplace_back(name);
    return true;
}

bool ClipSystem::takeRuntimeFileRead()
{
    const bool first = !runtimeFileRead_;
    runtimeFileRead_ = true;
    return first;
}

}  // namespace engine
