/*
 * Builds the state machines of three weapon actors. Each WeaponInit lets the base set up first,
 * then registers one attack state under ArrowAttck and an ActiveOff state, so the three machines
 * share the same state keys and differ in the attack alone.
 */
#include "combat/monsters/LineThrowAction.h"

#include <memory>

#include "combat/actions/ActiveOffAction.h"
#include "combat/monsters/CollsionLineThrowAction.h"
#include "combat/monsters/NowCollsionAction.h"
#include "combat/monsters/NowPushAttackAction.h"

void LineThrowAction::WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor)
{
    WeaponAction::WeaponInit(animation, pActor);
    // m_fTrun comes before m_fDelay here, as in the constructor but not as the fields are
    // declared.
    CreateState(std::make_unique<CollsionLineThrowAction>(eAction::ArrowAttck, "", this, m_fAcceleratio, m_fTrun, m_fDelay));
    CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", this));
}

void TicAttackAction::WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor)
{
    WeaponAction::WeaponInit(animation, pActor);
    CreateState(std::make_unique<NowCollsionAction>(eAction::ArrowAttck, "", this, 0.5f, 1, 0.0f, 0.0f));
    CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", this));
}

void PushAttackAction::WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor)
{
    WeaponAction::WeaponInit(animation, pActor);
    CreateState(std::make_unique<NowPushAttackAction>(eAction::ArrowAttck, "", this, 1.0f));
    CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", this));
}
