#pragma once
// A flying return leg: from a start point along world -z, through walls, to a stop point.

#include <string>
#include <vector>

#include "combat/actions/LocalAction.h"
#include "engine/core/Math.h"

/// Puts the monster at vStartPos and flies it along -z at 7 units a second until it is within 1 of
/// _vStopPos on the ground plane, then changes to _eNextAction.
class ComBackFlyAction : public LocalAction {
public:
    ComBackFlyAction(eAction eStateID, std::string strAnimName, KrAction* krAction, engine::Vector3 vStartPos,
                     engine::Vector3 _vStopPos, eAction _eNextAction, float fAniSpeed);

    /// Holds vStartPos.
    std::vector<engine::Vector3> listStartPoint;
    engine::Vector3 vStopPos;
    eAction eNextAction = eAction::None;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
};
