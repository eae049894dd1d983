#pragma once
// Keeps its object on a target with an offset, hides it a set time after it was started, and destroys
// itself once the target is gone.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A follower of one target.
class FollowObject : public engine::Component {
public:
    /// The followed object; a follower whose target is gone (or never set) destroys itself.
    engine::Ref<engine::SceneObject> tf_Target;
    /// World offset from the target's position.
    engine::Vector3 v3_Add;
    /// Seconds of game time after which the follower hides itself. [Default: 1]
    float InActive_AfterSecond = 1.0f;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<FollowObject>(*this); }

    /// Restarts the timer and shows the follower.
    void Initiate_t();

    void Update() override;

private:
    float t = 0.0f;
};
