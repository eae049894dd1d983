#pragma once
// A box collider.

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

/// A box around the collider's centre, oriented and scaled with its object.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size) : size_(size) {}

    /// Full edge lengths in the object's local units. [Limit: >= 0 per axis; default (1, 1, 1)]
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);
    /// Half edge lengths in world units at the object's current scale.
    Vector3 worldHalfExtents() const;

    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<BoxCollider>(*this); }

    /// Bullet box with the margin kept inside the given half extents (edges rounded by at most 0.005).
    static std::unique_ptr<btCollisionShape> MakeBox(Vector3 halfExtents);

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
