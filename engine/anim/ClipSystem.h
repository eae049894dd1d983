#pragma once
// The engine area that advances every clip player and animator once per frame, before LateUpdate.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SwitchedOnList.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;
class ClipPlayer;

/// Advances the animators (transitions), then the clip players (time, events, pose), by the scaled frame
/// time in onBeforeLateUpdate, each in the order they registered. Players and animators register
/// themselves when they wake and say when they are switched on and off, so a frame walks only the ones
/// that are on (pooled objects keep many switched off).
class ClipSystem : public WorldSystem {
public:
    explicit ClipSystem(World& world) : WorldSystem(world) {}

    int priority() const override { return 100; }
    void onBeforeLateUpdate() override;

    void add(ClipPlayer& player);
    void add(Animator& animator);
    /// A registered player or animator was switched on (OnEnable) or off (OnDisable, OnDestroy).
    void setOn(ClipPlayer& player, bool on);
    void setOn(Animator& animator, bool on);

    /// True the first time a missing clip name is reported in this world (the caller logs it then).
    bool firstReportOfMissingClip(std::string_view name);
    /// True until the run-time clip file has been read once in this world; marks it read.
    bool takeRuntimeFileRead();

private:
    std::uint64_t nextNumber_ = 1;
    SwitchedOnList<Animator> animators_;
    SwitchedOnList<ClipPlayer> players_;
    std::vector<std::string> reportedMissing_;
    bool runtimeFileRead_ = false;
};

}  // namespace engine
