#pragma once
// The machine of the blast kinds: a NowCollsionAction as ArrowAttck and the ActiveOff state.

#include "combat/actions/WeaponAction.h"

/// Built by the projectile's start for the blast kinds, with their tic, count, knock-back speed and
/// re-hit time.
class NowAttackAction : public WeaponAction {
public:
    /// Tic -1 (hit at once), one wave, no knock-back speed, no re-hit time.
    NowAttackAction() = default;
    NowAttackAction(float fTime, int iAttackCount, float fDamageMoveSpeed, float fReTime)
        : m_fTime(fTime), m_fDamageMoveSpeed(fDamageMoveSpeed), m_fReTime(fReTime), m_iAttackCount(iAttackCount)
    {
    }

    float m_fTime = -1.0f;
    float m_fDamageMoveSpeed = 0.0f;
    float m_fReTime = 0.0f;
    int m_iAttackCount = 1;

    /// Binds the machine, then registers ArrowAttck and ActiveOff.
    void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor) override;
};
