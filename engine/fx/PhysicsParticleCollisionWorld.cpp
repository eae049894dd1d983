#include "engine/fx/PhysicsParticleCollisionWorld.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Casts start this far behind the particle: one that stopped on a surface (or a rounding error inside
// it) must still meet that surface, and casts do not report colliders that hold their start.
constexpr float BackOff = 0.01f;

}  // namespace

std::optional<ParticleHit> PhysicsParticleCollisionWorld::cast(Vector3 from, Vector3 to, float radius, int layerMask)
{
    const Vector3 move = to - from;
    const float length = move.magnitude();
    if (length <= 1e-6f) {
        return std::nullopt;
    }
    const Vector3 direction = move / length;
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.ignoreTriggers = true;
    PhysicsHit hit;
    PhysicsWorld& physics = world_.system<PhysicsWorld>();
    const Vector3 start = from - direction * BackOff;
    const float reach = length + BackOff;
    const bool found = radius > 0.0f ? physics.sphereCast(start, radius, direction, reach, hit, filter)
                                     : physics.raycast(start, direction, reach, hit, filter);
    if (!found || !hit.object) {
        return std::nullopt;
    }
    ParticleHit out;
    out.point = start + direction * hit.distance;
    out.normal = hit.normal;
    out.distance = std::max(0.0f, hit.distance - BackOff);
    out.object = hit.object.get();
    return out;
}

}  // namespace engine
