#pragma once
// Destroys its own object on request (animation events, template bindings). Its presence also marks
// an object as an incoming attack for the incoming-projectile check.

#include <memory>

#include "engine/core/Component.h"

/// Self-destruction for animation events.
class GO_Control : public engine::Component {
public:
    GO_Control();
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<GO_Control>(*this); }

    /// Destroys its own object (at the end of the frame).
    void Destroy_GameObject();
};
