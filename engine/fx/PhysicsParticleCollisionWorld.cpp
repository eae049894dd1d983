#include "engine/fx/PhysicsParticleCollisionWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {

// Casts start this far behind the particle: one that stopped on a surface (or a rounding error inside
// it) must still meet that surface, and casts do not report colliders that hold their start.
constexpr float BackOff = 0.01f;

bool touches(const PhysicsWorld::Box& a, const PhysicsWorld::Box& b)
{
    return a.lo.x <= b.hi.x && a.hi.x >= b.lo.x && a.lo.y <= b.hi.y && a.hi.y >= b.lo.y && a.lo.z <= b.hi.z &&
           a.hi.z >= b.lo.z;
}

bool finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void PhysicsParticleCollisionWorld::castEach(const std::vector<Move>& moves, float radius, int layerMask,
                                             std::vector<std::optional<ParticleHit>>& hits)
{
    hits.assign(moves.size(), std::nullopt);
    if (moves.empty()) {
        return;
    }
    spans_.clear();
    PhysicsWorld::Box all{moves.front().from, moves.front().from};
    for (const Move& m : moves) {
        // A box drops NaN: a batch with a lost move casts every move.
        if (!finite(m.from) || !finite(m.to)) {
            for (std::size_t i = 0; i < moves.size(); ++i) {
                hits[i] = cast(moves[i].from, moves[i].to, radius, layerMask);
            }
            return;
        }
        const PhysicsWorld::Box span{Vector3::Min(m.from, m.to), Vector3::Max(m.from, m.to)};
        all.lo = Vector3::Min(all.lo, span.lo);
        all.hi = Vector3::Max(all.hi, span.hi);
        spans_.push_back(span);
    }
    // What a cast can reach past its move: BackOff behind its start, its sphere's bounds the radius round
    // its path, and a slack for rounding in the casts' own box tests.
    const float size = std::max({std::abs(all.lo.x), std::abs(all.lo.y), std::abs(all.lo.z), std::abs(all.hi.x),
                                 std::abs(all.hi.y), std::abs(all.hi.z)});
    const float reach = BackOff + std::max(0.0f, radius) + 1e-3f * (1.0f + size);
    const Vector3 grow{reach, reach, reach};
    QueryFilter filter;
    filter.layerMask = layerMask;
    filter.ignoreTriggers = true;
    near_.clear();
    world_.system<PhysicsWorld>().boundsTouching({all.lo - grow, all.hi + grow}, filter, near_);
    if (near_.empty()) {
        return;
    }
    for (PhysicsWorld::Box& b : near_) {
        b.lo -= grow;
        b.hi += grow;
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const PhysicsWorld::Box& span = spans_[i];
        if (std::any_of(near_.begin(), near_.end(), [&](const PhysicsWorld::Box& b) { return touches(span, b); })) {
            hits[i] = cast(moves[i].from, moves[i].to, radius, layerMask);
        }
    }
}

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
