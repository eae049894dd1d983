#pragma once
// The hero's decision state: it waits the hero's wait counter and its own delay, then attacks in
// reach (melee or ranged), chases a target out of reach, or idles again. Skills use it as their
// casting state, running their effect script on entry.

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Action.h"
#include "engine/core/Ref.h"

class Actor;
class PCActor;

class IdleToAttck : public LocalAction {
public:
    IdleToAttck(eAction eStateID, std::string strAnimName, KrAction* krAction, int iDelayTic, engine::Action<> pEffectAction,
                float fTimeSclae, bool bNotAttack);

    int m_iDelayTic = 0;
    int m_iMaxDelayTic = 0;
    engine::Action<> m_pEffectAction;
    bool m_bNotAttack = false;
    engine::Ref<PCActor> pPcActor;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    /// The attack a hero takes against `target` at its reach, or None when the target is out of reach
    /// (farther than the reach on the ground plane, or more than 0.5 higher or lower).
    static eAction AttackInReach(const PCActor& hero, const Actor& target);
};
