#pragma once
// The ground shadow of a thrown object: stays on the ground under its parent, smaller as it rises.

#include "engine/core/Component.h"

class ThrowShadowController : public engine::Component {
public:
    /// Unturned at (parent x, 0.3, parent z), scale 0.4 x clamp(1 - parent height / 5, 0.6, 1).
    void Update() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ThrowShadowController>(*this); }
};
