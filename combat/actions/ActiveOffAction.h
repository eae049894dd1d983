#pragma once
// The last state of a projectile: hides its object half a second after entry.

#include "combat/actions/LocalAction.h"

/// Registered under ActiveOff by the projectile kinds, with an empty clip name.
class ActiveOffAction : public LocalAction {
public:
    /// Seconds of game time left before the owner's object is switched off; -1 before the first entry.
    float fShowOffTime = -1.0f;

    ActiveOffAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
        : LocalAction(eStateID, std::move(strAnimName), krAction)
    {
        Init();
    }

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
};
