#pragma once
// The machine of a projectile; each projectile kind registers its states in its WeaponInit.

#include "combat/actions/KrAction.h"

class WeaponActor;

/// A projectile's machine: bound to the projectile and preset to ArrowAttck.
class WeaponAction : public KrAction {
public:
    /// Binds the machine to the projectile and presets ArrowAttck (previous None) without entering it.
    /// A kind's override calls this first.
    virtual void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor);
};
