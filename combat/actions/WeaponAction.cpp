/*
 * Binds a projectile's machine to its actor and presets ArrowAttck without entering it.
 */
#include "combat/actions/WeaponAction.h"

#include "combat/actions/WeaponActor.h"

void WeaponAction::WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor)
{
    init(animation, pActor);
    m_eStateID = eAction::ArrowAttck;
    m_eBeforeStateID = eAction::None;
}
