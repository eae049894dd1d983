#pragma once
// The machine of a monster; each monster kind registers its states in its Monsterinit.

#include "combat/actions/KrAction.h"

/// A monster's machine: bound to the monster and preset to Idle; changes and the stat hook are the base's.
class MonsterAction : public KrAction {
public:
    /// Binds the machine to the monster (also as its monster view) and presets Idle (previous None)
    /// without entering it. A kind's override calls this first.
    virtual void Monsterinit(engine::ClipPlayer* animation, Actor* pActor);
    bool IsMonsterMachine() const final { return true; }
};
