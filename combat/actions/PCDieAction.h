#pragma once
// The hero's death state: counted in a duel; on the main road a fallen companion leaves the party at
// the end of its clip and the strongest free hero takes its place.

#include <string>

#include "combat/actions/LocalAction.h"

/// A hero's Die state (clip speed 1, no fixed follow-up).
class PCDieAction : public LocalAction {
public:
    PCDieAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
        : LocalAction(eStateID, std::move(strAnimName), krAction)
    {
        Init();
    }

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
};
