#include "engine/anim/ClipSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"

namespace engine {

void ClipSystem::onBeforeLateUpdate()
{
    const float dt = world().clock().deltaTime();
    // Snapshots: objects made by a clip event join in the next frame.
    const size_t animatorCount = animators_.size();
    for (size_t i = 0; i < animatorCount; ++i) {
        // A raw pointer: the handle's copy would only touch its shared count (a clip event that
        // adds a player may move the vector, so nothing holds a reference into it).
        Animator* a = animators_[i].get();
        if (a != nullptr && a->isActiveAndEnabled()) {
            a->evaluate();
        }
    }
    const size_t playerCount = players_.size();
    for (size_t i = 0; i < playerCount; ++i) {
        ClipPlayer* p = players_[i].get();
        if (p != nullptr && p->isActiveAndEnabled()) {
            p->advance(dt);
        }
    }
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(players_, [](const Ref<ClipPlayer>& r) { return !r; });
}

void ClipSystem::add(ClipPlayer& player)
{
    players_.emplace_back(&player);
}

void ClipSystem::add(Animator& animator)
{
    animators_.emplace_back(&animator);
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
