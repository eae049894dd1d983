#pragma once
// The engine area that runs particle systems and trails once per frame.

#include <cstdint>
#include <memory>

#include "engine/core/SwitchedOnList.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class ParticleCollisionWorld;
class ParticleSystem;
class TrailRenderer;

/// Simulates every particle system by the scaled frame time before LateUpdate, and records trail points
/// after LateUpdate, each in the order they registered. Systems and trails register themselves when they
/// wake and say when they are switched on and off, so a frame walks only the ones that are on (pooled
/// effects and projectiles keep many switched off).
class FxSystem : public WorldSystem {
public:
    explicit FxSystem(World& world);
    ~FxSystem() override;

    int priority() const override { return 200; }
    void onBeforeLateUpdate() override;
    void onDraw() override;

    void add(ParticleSystem& system);
    void add(TrailRenderer& trail);
    /// A registered system or trail was switched on (OnEnable) or off (OnDisable, OnDestroy).
    void setOn(ParticleSystem& system, bool on);
    void setOn(TrailRenderer& trail, bool on);

    /// What particles collide with: the physics world's casts unless set (null restores that).
    ParticleCollisionWorld& collisionWorld();
    void setCollisionWorld(std::shared_ptr<ParticleCollisionWorld> world);

private:
    std::uint64_t nextNumber_ = 1;
    SwitchedOnList<ParticleSystem> systems_;
    SwitchedOnList<TrailRenderer> trails_;
    std::shared_ptr<ParticleCollisionWorld> collisionWorld_;
};

}  // namespace engine
