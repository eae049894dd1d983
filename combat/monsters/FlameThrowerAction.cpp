/*
 * Runs the base set-up first, then registers the box attack and the switch-off as two further
 * states of this machine.
 */
#include "combat/monsters/FlameThrowerAction.h"

#include "combat/actions/ActiveOffAction.h"
#include "combat/monsters/BoxCollsionAction.h"

void FlameThrowerAction::WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor)
{
    WeaponAction::WeaponInit(animation, pActor);
    CreateState(std::make_unique<BoxCollsionAction>(eAction::ArrowAttck, "", this));
    CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", this));
}
