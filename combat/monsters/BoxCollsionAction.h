#pragma once
// The area state of the flame jets and the beam laser: hurts every hero inside a box ahead, once per firing.

#include "combat/actions/LocalAction.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

class BoxCollsionAction : public LocalAction {
public:
    /// The projectile's box collider (kept; the test uses fX and fZ).
    engine::Ref<engine::BoxCollider> pCollider;
    float fScale = 1.0f;
    /// Half-width and length of the box, by the projectile's kind.
    float fX = 0.0f;
    float fZ = 0.0f;

    BoxCollsionAction(eAction eStateID, std::string strAnimName, KrAction* krAction);

    void OnEnter(eAction m_eStateID, int iFrame) override { LocalAction::OnEnter(m_eStateID, iFrame); }
    /// While the shot may hit and has an owner monster: every active party hero in the box is hurt.
    void OnFixedUpdate(eAction m_eStateID) override;
};
