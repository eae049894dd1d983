#pragma once
// The triangles a navigation mesh is built from.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class PhysicsWorld;

/// What a triangle is to the mesh.
enum class NavGeometryKind {
    Ground,    ///< walkable where flat enough (front side up: Cross(b - a, c - a) points up)
    Obstacle,  ///< blocks; never walkable, not even its top
};

/// A solid obstacle: no mesh inside its footprint between its heights.
struct NavVolume {
    std::vector<float> footprint;  ///< convex outline on the ground plane, packed x, y, z (y unused)
    float minY = 0.0f;
    float maxY = 0.0f;
};

/// World-space triangles of a map's ground and obstacles. Triangles are surfaces: a closed obstacle mesh
/// is hollow to the builder, so obstacle boxes (and the bounds of obstacle spheres and capsules) are also
/// kept as solid volumes that clear the mesh inside them.
class NavMeshGeometry {
public:
    /// Adds triangles: three vertex indices each; triangles with an index out of range are dropped.
    void addTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices, NavGeometryKind kind);
    /// Adds the twelve triangles of a box (faces outward); an obstacle box is solid.
    void addBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, NavGeometryKind kind);
    /// Adds a collider where it stands: boxes and meshes exactly, spheres and capsules as their bounds.
    void addCollider(const Collider& collider, NavGeometryKind kind);
    /// Adds every non-trigger collider of the physics world on a ground layer (as ground) or else on an
    /// obstacle layer (as obstacle). Masks have bit n set for layer n.
    void addColliders(const PhysicsWorld& physics, int groundMask, int obstacleMask);

    int triangleCount() const { return static_cast<int>(areas_.size()); }
    bool empty() const { return areas_.empty(); }

    /// Packed x, y, z of every vertex.
    const std::vector<float>& vertexData() const { return vertices_; }
    /// Three vertex indices per triangle.
    const std::vector<int>& indexData() const { return indices_; }
    /// Kind of each triangle.
    const std::vector<NavGeometryKind>& kinds() const { return areas_; }
    /// Solid obstacle volumes.
    const std::vector<NavVolume>& volumes() const { return volumes_; }

private:
    int addVertex(Vector3 v);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<NavGeometryKind> areas_;
    std::vector<NavVolume> volumes_;
};

}  // namespace engine
