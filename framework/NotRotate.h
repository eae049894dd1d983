#pragma once
// Keeps its object unrotated in the world, whatever its parent does.

#include <memory>

#include "engine/core/Component.h"

/// Resets the world rotation late in every frame.
class NotRotate : public engine::Component {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<NotRotate>(*this); }

    void LateUpdate() override;
};
