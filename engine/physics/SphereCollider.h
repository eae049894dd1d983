#pragma once
// A sphere collider.

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around the collider's centre; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}

    /// Radius in the object's local units. [Limit: > 0; default 0.5]
    float radius() const { return radius_; }
    void setRadius(float radius);

    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<SphereCollider>(*this); }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
