#pragma once
// Sweep-and-slide movement for the game's own character code.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

/// What one move did.
struct MoveResult {
    Vector3 position;      ///< where the sphere's centre ends up
    bool blocked = false;  ///< something stood in the way (the move may still have slid on)
    PhysicsHit hit;        ///< the first surface met; valid when blocked
};

/// Moves a sphere through the collision world: it sweeps along the displacement, stops a skin short of
/// the first surface and slides the rest along that surface, up to `maxSlides` times. Not a dynamics
/// controller: no gravity, no steps, no pushing.
struct CharacterMover {
    float radius = 0.3f;      ///< sphere radius, world units [Limit: > 0]
    float skinWidth = 0.01f;  ///< gap kept between the sphere and surfaces [Limit: >= 0]
    int maxSlides = 3;        ///< slides after the first hit [Limit: >= 0]
    /// Colliders that block; triggers never do by default.
    QueryFilter filter{PhysicsWorld::AllLayers, true, nullptr};

    /// Moves a sphere centred at `position` by `displacement`.
    MoveResult move(const PhysicsWorld& physics, Vector3 position, Vector3 displacement) const;
};

}  // namespace engine
