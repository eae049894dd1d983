/*
 * Drives particle systems and trails from two frame hooks: simulation before LateUpdate, trail
 * recording after it, so trails sample where LateUpdate left their objects. Both kinds draw their
 * numbers from one counter, and the loops pass its current value as the limit.
 */
#include "engine/fx/FxSystem.h"

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PhysicsParticleCollisionWorld.h"
#include "engine/fx/TrailRenderer.h"

namespace engine {

FxSystem::FxSystem(World& world) : WorldSystem(world) {}

FxSystem::~FxSystem() = default;

void FxSystem::onBeforeLateUpdate()
{
    const float dt = world().clock().deltaTime();
    // A snapshot: systems made by a collision report join in the next frame.
    systems_.forEachBefore(nextNumber_, [dt](ParticleSystem& s) { s.simulate(dt); });
}

void FxSystem::onDraw()
{
    const double now = world().clock().time();
    trails_.forEachBefore(nextNumber_, [now](TrailRenderer& t) { t.record(now); });
}

void FxSystem::add(ParticleSystem& system)
{
    // The number must be set before setOn, which hands it to the list along with the system.
    system.number_ = nextNumber_++;
    setOn(system, system.isActiveAndEnabled());
}

void FxSystem::add(TrailRenderer& trail)
{
    trail.number_ = nextNumber_++;
    setOn(trail, trail.isActiveAndEnabled());
}

void FxSystem::setOn(ParticleSystem& system, bool on)
{
    systems_.setOn(system, system.number_, on);
}

void FxSystem::setOn(TrailRenderer& trail, bool on)
{
    trails_.setOn(trail, trail.number_, on);
}

ParticleCollisionWorld& FxSystem::collisionWorld()
{
    // Built on first use, and again after setCollisionWorld(nullptr) has emptied the pointer.
    if (!collisionWorld_) {
        collisionWorld_ = std::make_shared<PhysicsParticleCollisionWorld>(world());
    }
    return *collisionWorld_;
}

void FxSystem::setCollisionWorld(std::shared_ptr<ParticleCollisionWorld> world)
{
    collisionWorld_ = std::move(world);
}

}  // namespace engine
