#include "combat/actions/LocalAction.h"

#include "combat/actions/KrAction.h"

void LocalAction::OnEnter(eAction /*m_eStateID*/, int /*iFrame*/)
{
    m_bRealStart = true;
}

void LocalAction::OnExit(eAction /*m_eStateID*/, int /*iFrame*/)
{
    m_bRealStart = false;
}

void LocalAction::OnEndAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    if (m_KrAction == nullptr) {
        return;
    }
    KrAction& machine = *m_KrAction;
    if (machine.m_eNextStateID != eAction::None) {
        // Cleared also when the change was refused, so a stale pending state never fires later.
        machine.ChangeToState(machine.m_eNextStateID, 0.2f, eAction::None);
        machine.m_eNextStateID = eAction::None;
    }
    if (m_eNextAction != eAction::None) {
        machine.ChangeToState(m_eNextAction, 0.2f, eAction::None);
    }
}
