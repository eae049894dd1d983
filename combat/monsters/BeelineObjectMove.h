#pragma once
// An object drawn toward a far point, slowly at first and closing in; destroyed at the end of its way.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BeelineObjectMove : public engine::Component {
public:
    /// Destination.
    engine::Vector3 v_posiotion;
    float MoveSpeed = 1.0f;
    /// Progress, 0 to 1.
    float t = 0.0f;

    void Set_Position(engine::Vector3 destination, float movespeed);
    /// t grows by the frame time x MoveSpeed; the object covers the fraction t of the remaining way.
    void Update() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<BeelineObjectMove>(*this); }
};
