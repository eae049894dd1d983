#pragma once
// Moves its object on a circle around the world origin in the x-y plane.

#include <memory>

#include "engine/core/Component.h"

/// A circling object: `speed` radians per second of game time on a circle of `radius`.
class ObjCircleAnimation : public engine::Component {
public:
    ObjCircleAnimation() = default;
    ObjCircleAnimation(float speed, float radius) : speed(speed), radius(radius) {}
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<ObjCircleAnimation>(*this);
    }

    void Update() override;

private:
    float speed = 1.0f;
    float radius = 1.0f;
    float runningTime = 0.0f;
};
