#pragma once
// The machine of the flame jets and the beam laser.

#include "combat/actions/WeaponAction.h"

class FlameThrowerAction : public WeaponAction {
public:
    /// ArrowAttck: the box (BoxCollsionAction); ActiveOff.
    void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor) override;
};
