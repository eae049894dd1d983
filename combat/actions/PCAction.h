#pragma once
// The machine of a hero body.

#include "combat/actions/KrAction.h"
#include "data/eSkill.h"

class PCActor;

/// A hero's machine. init builds its state set from the weapon row the hero carries at that moment.
class PCAction : public KrAction {
public:
    /// The owner hero, set by init.
    engine::Ref<PCActor> m_Actor;

    /// Binds the hero, presets Idle (previous None) without any hook and replaces the whole state set:
    /// the base states with the clips of the current weapon row and the 35 skill states. Enters nothing.
    void init(engine::ClipPlayer* animation, PCActor* pActor);
    /// The per-step hook does nothing for heroes.
    void StatFixedUpdate() override {}
    /// One area hit around the owner hero: every living enemy within fLen (+ 2 for a boss) and the
    /// sector (fCheckAngle, -1: all around) is knocked back (always with a skill, by chance without)
    /// and then takes the hero's attack (with a skill, the skill's damage). With bSound the hit sound
    /// plays once for every living candidate, in reach or not.
    void Attack(bool bSound, float fCheckAngle, eSkill _eSkill, float fDamageMoveSpeed, float _fLen);

private:
    /// The 35 skill states with their effect scripts.
    void CreateSkillStates();
};
