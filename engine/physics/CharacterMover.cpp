/*
 * Each pass sweeps what is left of the displacement and hands the slid remainder to the next;
 * whatever remains after the last pass is dropped.
 */
#include "engine/physics/CharacterMover.h"

#include <algorithm>

namespace engine {

MoveResult CharacterMover::move(const PhysicsWorld& physics, Vector3 position, Vector3 displacement) const
{
    MoveResult result;
    result.position = position;
    Vector3 remaining = displacement;
    for (int pass = 0; pass <= maxSlides; ++pass) {
        const float length = remaining.magnitude();
        if (length < 1e-5f) {
            break;
        }
        const Vector3 dir = remaining / length;
        PhysicsHit hit;
        // Casting a skin further also catches surfaces just past the end: with length 1 and skin
        // 0.01, a hit at 1.005 gives a travel of 0.995.
        if (!physics.sphereCast(result.position, radius, dir, length + skinWidth, hit, filter)) {
            result.position += remaining;
            break;
        }
        if (!result.blocked) {
            result.blocked = true;
            result.hit = hit;
        }
        const float travel = std::max(0.0f, hit.distance - skinWidth);
        result.position += dir * travel;
        const Vector3 rest = remaining - dir * travel;
        // Keep only the part of the rest that runs along the surface.
        const float into = Vector3::Dot(rest, hit.normal);
        remaining = into < 0.0f ? rest - hit.normal * into : rest;
    }
    return result;
}

}  // namespace engine
