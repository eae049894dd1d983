#pragma once
// The machine of a monster; each monster kind registers its states in its Monsterinit.

#include "combat/actions/KrAction.h"

/// A monster's machine: bound to the monster and preset to Idle.
class MonsterAction : public KrAction {
public:
    bool ChangeToState(eAction eStateID, float fFadeValue = 0.2f, eAction eNextStateID = eAction::None) override
    {
        return KrAction::ChangeToState(eStateID, fFadeValue, eNextStateID);
    }
    void StatFixedUpdate() override {}
    /// Binds the machine to the monster (also as its monster view) and presets Idle (previous None)
    /// without entering it. A kind's override calls this first.
    virtual void Monsterinit(engine::ClipPlayer* animation, Actor* pActor);
};
