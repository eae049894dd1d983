#pragma once
// The machine of a hero body.

#include "combat/actions/KrAction.h"

class PCActor;

/// A hero's machine. init builds its state set from the weapon row the hero carries at that moment.
class PCAction : public KrAction {
public:
    /// The owner hero, set by init.
    engine::Ref<PCActor> m_Actor;


    /// Binds the hero, presets Idle (previous None) without any hook and replaces the whole state set.
    /// For now the set holds the stand and idle states (plain), the death state and the three hit
    /// reactions; the hero's fighting states join them with the hero action set.
    void init(engine::ClipPlayer* animation, PCActor* pActor);
};
