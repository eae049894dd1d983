/*
 * Collects world-space triangles, and solid volumes for obstacle boxes, as input for a navigation
 * mesh build. addColliders picks colliders by layer, sorts them and hands each to addCollider,
 * which turns it into a box or a triangle mesh; both end in addTriangles. Indices and kinds grow
 * together, one kind for three indices, so they must be appended in the same step. Data is only
 * ever added, and its order counts, because a later lookup compares it element by element.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the points
// lie on one line. For (0,0), (1,0), (1,1) it gives 1.
float cross(Vector2 o, Vector2 a, Vector2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Convex hull of points on the ground plane (x, z).
std::vector<Vector2> hull(std::vector<Vector2> points)
{
    // Sorting by x, then y, lets the hull be made in two sweeps, and brings equal points next to
    // each other.
    std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        return points;
    }
    std::vector<Vector2> out;
    for (const Vector2 p : points) {
        // A point that makes no left turn is dropped. The zero case also removes duplicates, which
        // a level box has plenty of: its eight corners land on four ground points, two on each.
        while (out.size() >= 2 && cross(out[out.size() - 2], out.back(), p) <= 0.0f) {
            out.pop_back();
        }
        out.push_back(p);
    }
    // The second sweep runs back from right to left and must not pop the finished lower chain, so
    // it removes points only above this size.
    const size_t lower = out.size() + 1;
    for (size_t i = points.size() - 1; i-- > 0;) {
        while (out.size() >= lower && cross(out[out.size() - 2], out.back(), points[i]) <= 0.0f) {
            out.pop_back();
        }
        out.push_back(points[i]);
    }
    // The way back ends on the starting point, which is already first in the list.
    out.pop_back();
    return out;
}

}  // namespace

int NavMeshGeometry::addVertex(Vector3 v)
{
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3) - 1;
}

void NavMeshGeometry::addTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                   NavGeometryKind kind)
{
    // Taken before the new vertices go in: with 8 vertices stored, a caller's index 2 becomes 10.
    const int base = static_cast<int>(vertices_.size() / 3);
    const int count = static_cast<int>(vertices.size());
    for (const Vector3& v : vertices) {
        addVertex(v);
    }
    // One or two leftover indices at the end are ignored. The vertices of a dropped triangle stay
    // in the list, so base still fits the others.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i];
        const int b = indices[i + 1];
        const int c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;
        }
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        areas_.push_back(kind);
    }
}

void NavMeshGeometry::addBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, NavGeometryKind kind)
{
    // A negative extent would mirror the corners and turn the faces inward, so that the top no
    // longer counts as front side up.
    const Vector3 h(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    std::vector<Vector3> corners;
    corners.reserve(8);
    for (const Vector3 sign : {Vector3(-1, -1, -1), Vector3(1, -1, -1), Vector3(1, 1, -1), Vector3(-1, 1, -1),
                               Vector3(-1, -1, 1), Vector3(1, -1, 1), Vector3(1, 1, 1), Vector3(-1, 1, 1)}) {
        corners.push_back(center + rotation * Vector3::Scale(sign, h));
    }
    // Each face wound so that Cross(b - a, c - a) points out of the box.
    static const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}};
    std::vector<int> indices;
    indices.reserve(36);
    for (const auto& q : quads) {
        indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    addTriangles(corners, indices, kind);
    if (kind != NavGeometryKind::Obstacle) {
        return;
    }
    // The volume is an upright prism: the outline of all eight corners seen from above, from the
    // lowest corner to the highest. For a tilted box it is therefore larger than the box itself.
    NavVolume volume;
    volume.minY = corners[0].y;
    volume.maxY = corners[0].y;
    std::vector<Vector2> ground;
    for (const Vector3& c : corners) {
        volume.minY = std::min(volume.minY, c.y);
        volume.maxY = std::max(volume.maxY, c.y);
        ground.emplace_back(c.x, c.z);
    }
    for (const Vector2 p : hull(ground)) {
        volume.footprint.insert(volume.footprint.end(), {p.x, volume.minY, p.y});
    }
    // Nine floats are three points. A box with no width on the ground plane has a hull of two
    // points and encloses nothing, so it adds triangles alone.
    if (volume.footprint.size() >= 9) {
        volumes_.push_back(std::move(volume));
    }
}

void NavMeshGeometry::addCollider(const Collider& collider, NavGeometryKind kind)
{
    // The concrete types are tried first; whatever is left falls through to its axis-aligned
    // bounds, hence the identity rotation there.
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        addBox(box->worldCenter(), box->worldHalfExtents(), box->transform().rotation(), kind);
        return;
    }
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        std::vector<Vector3> world;
        world.reserve(mesh->vertices().size());
        for (const Vector3& v : mesh->vertices()) {
            world.push_back(mesh->transform().transformPoint(v));
        }
        addTriangles(world, mesh->indices(), kind);
        return;
    }
    const Bounds b = collider.bounds();
    addBox(b.center, b.extents, Quaternion::identity(), kind);
}

void NavMeshGeometry::addColliders(const PhysicsWorld& physics, int groundMask, int obstacleMask)
{
    // Bounds are read once for each collider and kept, as the sort compares them many times.
    struct Part {
        const Collider* collider;
        NavGeometryKind kind;
        Bounds bounds;
    };
    std::vector<Part> parts;
    for (const Collider* c : physics.colliders()) {
        if (c->isTrigger() || c->isDestroyed()) {
            continue;
        }
        // Unsigned, so that layer 31 can be shifted into the top bit; the mask keeps the shift
        // within 0 to 31.
        const unsigned bit = 1u << (static_cast<unsigned>(c->layer()) & 31u);
        if ((static_cast<unsigned>(groundMask) & bit) != 0) {
            parts.push_back({c, NavGeometryKind::Ground, c->bounds()});
        } else if ((static_cast<unsigned>(obstacleMask) & bit) != 0) {
            parts.push_back({c, NavGeometryKind::Obstacle, c->bounds()});
        }
    }
    // The physics world's order changes as colliders come and go; ordered by where they stand, the same
    // scenery gives the same geometry on every load, and a mesh built before is found again.
    const auto key = [](const Part& p) {
        // Tuples compare from left to right, so ground comes before obstacles, then position
        // decides, then size. Colliders equal in all of these keep the physics world's order.
        return std::make_tuple(p.kind, p.bounds.center.x, p.bounds.center.y, p.bounds.center.z, p.bounds.extents.x,
                               p.bounds.extents.y, p.bounds.extents.z);
    };
    std::stable_sort(parts.begin(), parts.end(), [&key](const Part& a, const Part& b) { return key(a) < key(b); });
    for (const Part& p : parts) {
        addCollider(*p.collider, p.kind);
    }
}

}  // namespace engine
