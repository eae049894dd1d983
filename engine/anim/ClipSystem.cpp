/*
 * Keeps the switched-on animators and clip players in two lists and runs both once per frame,
 * animators first. Registration hands out rising numbers from one counter that both kinds share.
 * Switching on or off passes the stored number to the list, so add must have run first.
 */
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
    animators_.forEachBefore(nextNumber_, [](Animator& a) { a.evaluate(); });
    // The counter is read again here, so a player registered while the animators ran falls below
    // this limit.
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
    players_.setOn(player, player.number_, on);
}

void ClipSystem::setOn(Animator& animator, bool on)
{
    animators_.setOn(animator, animator.number_, on);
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
