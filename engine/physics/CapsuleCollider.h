#pragma once
// A capsule collider.

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around the collider's centre along one local axis of its object.
class CapsuleCollider : public Collider {
public:
    /// Local axis the capsule lies along.
    enum class Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height) : radius_(radius), height_(height) {}

    /// Radius in local units, scaled by the larger of the two other axes. [Limit: > 0; default 0.5]
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Full length including both caps, in local units; below 2 x radius it is a sphere. [Limit: >= 0; default 2]
    float height() const { return height_; }
    void setHeight(float height);
    Axis direction() const { return direction_; }
    void setDirection(Axis axis);

    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<CapsuleCollider>(*this); }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace engine
