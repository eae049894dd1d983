/*
 * Sets up a weapon machine with two states, the cone's hit test under ArrowAttck and a second one
 * under ActiveOff, after the base class has done its own part.
 */
#include "combat/monsters/AngleNowAttackAction.h"

#include "combat/actions/ActiveOffAction.h"
#include "combat/monsters/AngleNowCollsionAction.h"

void AngleNowAttackAction::WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor)
{
    WeaponAction::WeaponInit(animation, pActor);
    // Angle and reach are copied into the state here, so later changes to this machine's fields do
    // not reach it.
    CreateState(std::make_unique<AngleNowCollsionAction>(eAction::ArrowAttck, "", this, m_fAngle, m_fLen));
    CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", this));
}
