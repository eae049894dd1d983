#pragma once
// The part of a monster's weapon hit volume that the object pools read for the main hero's dodge test.
//
// MobWeaponCollision lives in combat/monsters, above the framework; it implements this interface
// beside its component base, so that the pools find it with getComponent<MobWeaponCollisionBase>().

#include "engine/core/Math.h"

/// A monster's weapon hit volume as the object pools see it.
class MobWeaponCollisionBase {
public:
    virtual ~MobWeaponCollisionBase() = default;

    /// Published speed: distance moved in the last physics step x 50.
    virtual float GetSpeed() const = 0;
    /// Published unit direction of the last physics step's movement.
    virtual engine::Vector3 GetDirection() const = 0;
};
