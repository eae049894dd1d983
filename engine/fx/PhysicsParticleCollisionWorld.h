#pragma once
// Particle collision through the physics world's casts.

#include <vector>

#include "engine/fx/ParticleCollisionWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

/// Casts particle moves against the colliders of `world.system<PhysicsWorld>()` (triggers are passed through).
class PhysicsParticleCollisionWorld : public ParticleCollisionWorld {
public:
    explicit PhysicsParticleCollisionWorld(World& world) : world_(world) {}

    std::optional<ParticleHit> cast(Vector3 from, Vector3 to, float radius, int layerMask) override;
    /// Casts only the moves whose reach touches the bounds of a collider near the batch.
    void castEach(const std::vector<Move>& moves, float radius, int layerMask,
                  std::vector<std::optional<ParticleHit>>& hits) override;

private:
    World& world_;
    // castEach's scratch: the moves' boxes, the grown boxes of the colliders near the batch.
    std::vector<PhysicsWorld::Box> spans_;
    std::vector<PhysicsWorld::Box> near_;
};

}  // namespace engine
