#pragma once
// The engine area that runs particle systems and trails once per frame.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class ParticleCollisionWorld;
class ParticleSystem;
class TrailRenderer;

/// Simulates every particle system by the scaled frame time before LateUpdate, and records trail points
/// after LateUpdate. Systems and trails register themselves when they wake.
class FxSystem : public WorldSystem {
public:
    explicit FxSystem(World& world);
    ~FxSystem() override;

    int priority() const override { return 200; }
    void onBeforeLateUpdate() override;
    void onDraw() override;

    void add(ParticleSystem& system);
    void add(TrailRenderer& trail);

    /// What particles collide with: the physics world's casts unless set (null restores that).
    ParticleCollisionWorld& collisionWorld();
    void setCollisionWorld(std::shared_ptr<ParticleCollisionWorld> world);

private:
    std::vector<Ref<ParticleSystem>> systems_;
    std::vector<Ref<TrailRenderer>> trails_;
    std::shared_ptr<ParticleCollisionWorld> collisionWorld_;
};

}  // namespace engine
