#pragma once
// The engine area that advances every clip player and animator once per frame, before LateUpdate.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;
class ClipPlayer;

/// Advances the animators (transitions), then the clip players (time, events, pose), by the scaled frame
/// time in onBeforeLateUpdate. Players and animators register themselves when they wake.
class ClipSystem : public WorldSystem {
public:
    explicit ClipSystem(World& world) : WorldSystem(world) {}

    int priority() const override { return 100; }
    void onBeforeLateUpdate() override;

    void add(ClipPlayer& player);
    void add(Animator& animator);

    /// True the first time a missing clip name is reported in this world (the caller logs it then).
    bool firstReportOfMissingClip(std::string_view name);
    /// True until the run-time clip file has been read once in this world; marks it read.
    bool takeRuntimeFileRead();

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ClipPlayer>> players_;
    std::vector<std::string> reportedMissing_;
    bool runtimeFileRead_ = false;
};

}  // namespace engine
