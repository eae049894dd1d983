#pragma once
// The box test the blade traps share.

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace TrapBox {

/// True when a hero body (a collider on the layer "PcCollider") touches the oriented box.
bool TouchesHero(engine::World& world, engine::Vector3 center, engine::Vector3 halfExtents, engine::Quaternion orientation);

}  // namespace TrapBox
