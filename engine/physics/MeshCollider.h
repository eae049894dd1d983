#pragma once
// A collider made of triangles, for walls and ground.

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

/// A surface of triangles in the object's local space (scaled, rotated and moved with the object).
/// A triangle's front is the side Cross(b - a, c - a) points to: rays and sphere casts hit triangles only
/// from the front (a cast starting behind a wall passes out through it); overlaps and triggers use both
/// sides. It is a surface, not a volume: nothing is "inside" it.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vector3> vertices, std::vector<int> indices);
    MeshCollider(const MeshCollider& other);
    ~MeshCollider() override;

    /// Replaces the triangles: three vertex indices per triangle; a triangle with an index out of range, and a
    /// trailing part of fewer than three indices, are dropped.
    void setTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    /// Unit front normal of a triangle in world space, in the frame of the last sync.
    /// [Limit: 0 <= triangle < triangleCount()]
    Vector3 worldFrontNormal(int triangle) const;

    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<MeshCollider>(*this); }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
};

}  // namespace engine
