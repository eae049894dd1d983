#pragma once
// The action machine of a combat object (the members read so far).

#include "combat/actions/Actor.h"
#include "combat/actions/eAction.h"
#include "engine/core/Ref.h"

/// A state machine owned by one actor; exactly one state is current. Grows with the action framework.
class KrAction {
public:
    virtual ~KrAction() = default;

    /// The current state id; None (0) until the first state change.
    eAction m_eStateID = eAction::None;
    /// The owner.
    engine::Ref<Actor> m_pActor;
    /// The owner as a monster, null otherwise.
    engine::Ref<Actor> m_MobActor;
};
