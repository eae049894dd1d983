#pragma once
// A monster's death: silence, summons, the kill's rewards as the play mode wants them, the hand-over
// to the wave manager and, for a boss, the end of its wave with a moment of slow motion. After the
// clip the body sinks for 1 s and then leaves the field.

#include <string>

#include "combat/actions/LocalAction.h"

class MonsterActor;
class PCActor;

/// The Die state every monster kind registers (clip speed 1). It never leaves by itself.
class DieAction : public LocalAction {
public:
    /// eNextAction is kept and never used.
    DieAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction);

    eAction m_eNextAction = eAction::None;
    /// The body sinks (0.025 a physics step).
    bool bDieYMove = false;

    /// Time scale of the boss's slow motion.
    static constexpr float SlowMotionScale = 0.03f;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    MonsterActor* Monster() const;
    /// The row's summons around the body, each added to the wave.
    void Summon(MonsterActor& monster);
    /// The rewards of the kill by play mode.
    void Reward(MonsterActor& monster, PCActor& hero);
    /// The boss's slow motion: 0.03 from 0.25 s to 2 s of wall clock.
    static void SlowMotion();
};
