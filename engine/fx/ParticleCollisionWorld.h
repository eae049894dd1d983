#pragma once
// What particles collide with: segment casts against the world's colliders.

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

/// The first thing a moving particle meets.
struct ParticleHit {
    Vector3 point;                  ///< where the particle's centre stops, world units
    Vector3 normal;                 ///< surface normal at the contact, unit length
    float distance = 0.0f;          ///< from the segment's start to the contact
    SceneObject* object = nullptr;  ///< the object of the collider hit
};

/// Casts for particle collision. The effects system uses the physics world's casts unless a test or
/// program sets another.
class ParticleCollisionWorld {
public:
    virtual ~ParticleCollisionWorld() = default;
    /// The nearest collider on a layer of `layerMask` that a sphere of `radius` moving from `from` to `to`
    /// meets (a ray for radius 0), or nothing.
    virtual std::optional<ParticleHit> cast(Vector3 from, Vector3 to, float radius, int layerMask) = 0;

    /// One move of a batch.
    struct Move {
        Vector3 from;
        Vector3 to;
    };
    /// cast() for each move, the hits in `hits` by move. A world may sort out at once the moves that can
    /// meet nothing.
    virtual void castEach(const std::vector<Move>& moves, float radius, int layerMask,
                          std::vector<std::optional<ParticleHit>>& hits)
    {
        hits.clear();
        for (const Move& m : moves) {
            hits.push_back(cast(m.from, m.to, radius, layerMask));
        }
    }
};

}  // namespace engine
