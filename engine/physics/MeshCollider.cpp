/*
 * Keeps a triangle list and gives it to Bullet without copying: the view in mesh_ and the shape
 * built over it read vertices_ and indices_ in place. The arrays must therefore outlive both, and
 * setTriangles drops the view when it swaps them, leaving makeShape to build another on demand.
 * Indices are checked once, on entry, so later lookups go unchecked.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/BulletMath.h"

namespace engine {

MeshCollider::MeshCollider(std::vector<Vector3> vertices, std::vector<int> indices)
{
    setTriangles(std::move(vertices), std::move(indices));
}

// mesh_ stays null here, since the other collider's view points into the other's arrays; makeShape
// builds one over the copies.
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), vertices_(other.vertices_), indices_(other.indices_)
{
}

MeshCollider::~MeshCollider()
{
    // The shape reads the triangle arrays below; it must go before they do.
    releaseShape();
}

void MeshCollider::setTriangles(std::vector<Vector3> vertices, std::vector<int> indices)
{
    const int count = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(indices.size());
    // With seven indices, triangles start at 0 and 3 and the seventh index is left over.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i];
        const int b = indices[i + 1];
        const int c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (!isRegistered()) {
        // Nothing may keep pointing at the arrays about to be replaced.
        releaseShape();
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    mesh_.reset();
    shapeChanged();
}

Vector3 MeshCollider::worldFrontNormal(int triangle) const
{
    const size_t i = static_cast<size_t>(triangle) * 3;
    // Scaling has to come before the cross product: edges (1, 0, 0) and (0, 1, 1) give (0, -1, 1),
    // but (0, -1, 2) once y is doubled.
    const Vector3 s = syncedScale();
    const Vector3 a = Vector3::Scale(vertices_[static_cast<size_t>(indices_[i])], s);
    const Vector3 b = Vector3::Scale(vertices_[static_cast<size_t>(indices_[i + 1])], s);
    const Vector3 c = Vector3::Scale(vertices_[static_cast<size_t>(indices_[i + 2])], s);
    return (syncedRotation() * Vector3::Cross(b - a, c - a)).normalized();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vector3 scale)
{
    // Reached by a default-constructed collider, or when every triangle was dropped; there is
    // nothing to build a tree over.
    if (indices_.empty()) {
        return std::make_unique<btEmptyShape>();
    }
    if (!mesh_) {
        static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Bullet as packed floats");
        mesh_ = std::make_unique<btTriangleIndexVertexArray>(
            triangleCount(), indices_.data(), static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices_.size()),
            reinterpret_cast<btScalar*>(vertices_.data()), static_cast<int>(sizeof(Vector3)));
    }
    // The same test Bullet makes before rebuilding the tree for a new scale.
    const bool unscaled = (bullet::toBt(scale) - btVector3(1, 1, 1)).length2() <= SIMD_EPSILON;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true, unscaled);
    if (!unscaled) {
        // Setting a scale builds the tree for it.
        shape->setLocalScaling(bullet::toBt(scale));
    }
    return shape;
}

}  // namespace engine
