#pragma once
// The area state of the ice cone: hurts the main hero once per firing inside a cone ahead.

#include "combat/actions/LocalAction.h"

class AngleNowCollsionAction : public LocalAction {
public:
    /// Half-angle of the cone, degrees.
    float m_fAngle = 0.0f;
    /// Reach (with height).
    float m_fLen = 0.0f;

    AngleNowCollsionAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAngle, float fLen);

    /// While the shot may hit: the wave manager's main hero within the cone takes the owner's Attack1.
    void OnFixedUpdate(eAction m_eStateID) override;
};
