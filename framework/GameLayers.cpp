/*
 * Gives the collision layer numbers their names in a world, from one fixed table.
 */
#include "framework/GameLayers.h"

#include <string>

#include "engine/core/World.h"

void GameLayers::Register(engine::World& world)
{
    struct Entry {
        int layer;
        std::string_view name;
    };
    static constexpr Entry entries[] = {
        {Collider, kCollider},           {InCollider, kInCollider},         {MonsterCollider, kMonsterCollider},
        {DamageCollider, kDamageCollider}, {GoundCollider, kGoundCollider}, {PcCollider, kPcCollider},
        {PushCollider, kPushCollider},   {CameraCollider, kCameraCollider},
    };
    engine::Layers& layers = world.layers();
    for (const Entry& e : entries) {
        // Writes only a name that differs, so a repeat run changes nothing; layers 0, 5 and 8 have
        // no entry and are left alone.
        if (layers.name(e.layer) != e.name) {
            layers.setName(e.layer, std::string(e.name));
        }
    }
}
