#pragma once
// Targets for animation events: an end-of-clip action and self-deactivation.

#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

/// Relays animation events.
class AnimationEvent : public engine::Component {
public:
    AnimationEvent();
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<AnimationEvent>(*this); }

    /// Stores the action AnimEnd_Event runs.
    void Set_AniEnd(engine::Action<> act);
    /// Runs the stored action, when there is one.
    void AnimEnd_Event();
    /// Deactivates its own object.
    void GameObject_InActive();

private:
    engine::Action<> Act_AnimEnd;
};
