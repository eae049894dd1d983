#include "engine/fx/FxSystem.h"

#include <algorithm>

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
    const size_t count = systems_.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<ParticleSystem> s = systems_[i];
        if (s && s->isActiveAndEnabled()) {
            s->simulate(dt);
        }
    }
    std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
}

void FxSystem::onDraw()
{
    const double now = world().clock().time();
    for (const auto& t : trails_) {
        if (t && t->isActiveAndEnabled()) {
            t->record(now);
        }
    }
    std::erase_if(trails_, [](const Ref<TrailRenderer>& r) { return !r; });
}

void FxSystem::add(ParticleSystem& system)
{
    systems_.emplace_back(&system);
}

void FxSystem::add(TrailRenderer& trail)
{
    trails_.emplace_back(&trail);
}

ParticleCollisionWorld& FxSystem::collisionWorld()
{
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
