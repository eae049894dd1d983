/*
 * Binds the base machine first, then registers the blast state, handing it the timing, wave count
 * and knock-back speed held here, and after it the ActiveOff state.
 */
#include "combat/monsters/NowAttackAction.h"

#include <memory>

#include "combat/actions/ActiveOffAction.h"
#include "combat/monsters/NowCollsionAction.h"

void NowAttackAction::WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor)
{
    WeaponAction::WeaponInit(animation, pActor);
    CreateState(std::make_unique<NowCollsionAction>(eAction::ArrowAttck, "", this, m_fTime, m_iAttackCount,
                                                    m_fDamageMoveSpeed, m_fReTime));
    CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", this));
}
