#pragma once
// The machine of the ice cone.

#include "combat/actions/WeaponAction.h"

class AngleNowAttackAction : public WeaponAction {
public:
    float m_fAngle = 0.0f;
    float m_fLen = 0.0f;

    AngleNowAttackAction(float fAngle, float fLen) : m_fAngle(fAngle), m_fLen(fLen) {}

    /// ArrowAttck: the cone (AngleNowCollsionAction); ActiveOff.
    void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor) override;
};
