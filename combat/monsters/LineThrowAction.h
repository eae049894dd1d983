#pragma once
// The machine of every flying kind: the line flight with its hit callbacks, and ActiveOff.

#include "combat/actions/WeaponAction.h"

class LineThrowAction : public WeaponAction {
public:
    LineThrowAction() = default;
    LineThrowAction(float fAcceleratio, float fTrun, float fDelay) : m_fAcceleratio(fAcceleratio), m_fDelay(fDelay), m_fTrun(fTrun) {}

    float m_fAcceleratio = 0.0f;
    float m_fDelay = 0.0f;
    float m_fTrun = 0.0f;

    /// ArrowAttck: CollsionLineThrowAction with the three ramps; ActiveOff.
    void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor) override;
};

/// The machine of the fire circle: a blast that ticks every 0.5 s.
class TicAttackAction : public WeaponAction {
public:
    void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor) override;
};

/// The machine of the push skill: follows the main hero and pushes after 1 s.
class PushAttackAction : public WeaponAction {
public:
    void WeaponInit(engine::ClipPlayer* animation, WeaponActor* pActor) override;
};
