#pragma once
// Particle collision through the physics world's casts.

#include "engine/fx/ParticleCollisionWorld.h"

namespace engine {

class World;

/// Casts particle moves against the colliders of `world.system<PhysicsWorld>()` (triggers are passed through).
class PhysicsParticleCollisionWorld : public ParticleCollisionWorld {
public:
    explicit PhysicsParticleCollisionWorld(World& world) : world_(world) {}

    std::optional<ParticleHit> cast(Vector3 from, Vector3 to, float radius, int layerMask) override;

private:
    World& world_;
};

}  // namespace engine
