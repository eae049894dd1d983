#pragma once
// The part of a projectile that the object pools read for the main hero's dodge test.
//
// WeaponActor lives in combat/actions, above the framework; it implements this interface beside its
// component base, so that the pools find it on a staged object with getComponent<WeaponActorBase>().

#include "engine/core/Math.h"

/// A projectile as the object pools see it.
class WeaponActorBase {
public:
    virtual ~WeaponActorBase() = default;

    /// True while the shot was fired by a monster and its machine is not switched off (ActiveOff).
    virtual bool IsHostileShot() const = 0;
    /// The hit radius of the projectile's kind.
    virtual float CollsionLen() const = 0;
    /// Flight speed, units per second.
    virtual float GetSpeed() const = 0;
    /// Unit flight direction.
    virtual engine::Vector3 GetDirection() const = 0;
};
