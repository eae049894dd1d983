#pragma once
// A short wander along a free heading.

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Math.h"

class MonsterActor;

/// Wanders for fMoveTime .. fMoveTime + 1 seconds from a random heading turned free of walls, then
/// changes to eNextAction (None: Idle).
class NowPositonToCircleMoveAction : public LocalAction {
public:
    /// _fHomming: the largest turn per physics step, degrees; fMoveTime: the least wander, seconds.
    NowPositonToCircleMoveAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction,
                                 float _fHomming, float fMoveTime);

    /// Seconds left.
    float m_fRunActionTime = 0.0f;
    engine::Vector3 m_vDirection;
    eAction m_eNextAction = eAction::None;
    float m_fHomming = 0.0f;
    float m_fMoveTime = 0.0f;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    MonsterActor* Monster() const;
};
