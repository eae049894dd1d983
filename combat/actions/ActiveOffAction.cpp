/*
 * Runs a countdown that each entry restarts at 0.5 and each physics step drains; it does not stop
 * at zero, so later steps switch the object off again.
 */
#include "combat/actions/ActiveOffAction.h"

#include "combat/actions/KrAction.h"
#include "engine/core/World.h"

void ActiveOffAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    fShowOffTime = 0.5f;
}

void ActiveOffAction::OnFixedUpdate(eAction /*m_eStateID*/)
{
    fShowOffTime -= engine::World::current().clock().fixedDeltaTime();
    if (fShowOffTime > 0.0f || m_KrAction == nullptr) {
        return;
    }
    if (Actor* owner = m_KrAction->m_pActor.get()) {
        owner->gameObject().setActive(false);
    }
}
