/*
 * Asks the world's physics system whether an oriented box overlaps a collider on the heroes'
 * layer.
 */
#include "combat/monsters/TrapBox.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/GameLayers.h"

bool TrapBox::TouchesHero(engine::World& world, engine::Vector3 center, engine::Vector3 halfExtents,
                          engine::Quaternion orientation)
{
    engine::QueryFilter filter;
    // The mask holds one bit per layer, hence the shift.
    filter.layerMask = 1 << GameLayers::PcCollider;
    return world.system<engine::PhysicsWorld>().checkBox(center, halfExtents, orientation, filter);
}
