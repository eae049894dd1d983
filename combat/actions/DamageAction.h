#pragma once
// The hit reaction of heroes and monsters: a hit clip, optionally a spark and a sound, a slide back
// along the damage direction during the first quarter of the clip, then back to the fight.
//
// It stands with the action machine, not with the monster runtime, because the hero's own state set
// registers it (Damage1 to Damage3) as well as the monster kinds (Damage).

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Ref.h"

class PCActor;

/// A hit reaction (clip speed 1.3).
class DamageAction : public LocalAction {
public:
    /// eNextAction: the state after the clip while a hero is within 20 (None: the machine's pending
    /// state); bMove: slide during the first quarter; bSound: "ArmorHit" and a hit spark on entry.
    DamageAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction, bool bMove,
                 bool bSound);

    eAction m_eNextAction = eAction::None;
    bool m_bMove = false;
    bool m_bSound = false;
    /// Slide speed, units per second; a hit without a speed keeps the previous one.
    float fMoveSpeed = 0.0f;
    /// The owner as a hero; null for a monster.
    engine::Ref<PCActor> pPcActor;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    /// The spark of a hit at the owner, switched off 1 s later.
    void Spark();
    /// Takes the machine's knock-back speed unless it is 0.
    void TakeSpeed();
};
