#pragma once
// The blast state of a projectile that stands still: hits around it at once, or in timed waves.

#include <string>

#include "combat/actions/LocalAction.h"

class WeaponActor;

/// ArrowAttck of the blast machines. Tic time -1 hits everything within 1.5 in the first step any is in
/// reach, once. Any other tic time tests every tic: a monster's blast deals 100 to the wave manager's
/// hero within 2.8; a hero's blast knocks back and hits the targets within the shot's hit radius, up to
/// iAttackCount waves, each fReTime after the previous wave that hit.
class NowCollsionAction : public LocalAction {
public:
    NowCollsionAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fTicTime, int iAttackCount,
                      float fDamageMoveSpeed, float fReTime);

    float m_fTicTime = 0.0f;
    /// Running tic, seconds of game time.
    float m_fAccumTicTime = 0.0f;
    float m_fDamageMoveSpeed = 0.0f;
    float m_fReTime = 0.0f;
    int m_iAttackCount = 0;
    /// Waves left.
    int m_iAccumAttackCount = 0;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    WeaponActor* Shot() const;
    /// Every qualifying target within 1.5 (heights included), without knock-back.
    void HitAtOnce(WeaponActor& shot);
    /// One timed wave of a hero's blast.
    void HitWave(WeaponActor& shot);
};
