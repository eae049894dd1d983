#pragma once
// An orbiting attack object that sets the monsters it touches on fire or poisons them.

#include <memory>

#include "engine/core/Component.h"

/// Each physics step, while the wave hero is in combat: the nearest living monster within 0.3 plus its
/// body size, with no "InCollider" obstacle between, is burnt (bFire) and poisoned (bPoison).
class CircleMoveAttackAction : public engine::Component {
public:
    bool bFire = false;
    /// Has no effect.
    bool bIce = false;
    bool bPoison = false;

    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<CircleMoveAttackAction>(*this);
    }
};
