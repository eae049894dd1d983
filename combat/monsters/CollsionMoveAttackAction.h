#pragma once
// A charge that bounces off walls, hurts the main hero once per leg and may lob poison volleys.

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Math.h"

class MonsterActor;

/// A charging state of the monster kinds.
class CollsionMoveAttackAction : public LocalAction {
public:
    /// fMoveSpeedRatio: speed as a multiple of the row's AttackSpeed; bDirection: aim at the hero (on a
    /// free heading) instead of charging straight ahead; iCount: wall bounces before a wall ends the
    /// charge (0: the first wall; negative: never); fCrateTime: seconds between poison volleys (-1: none).
    CollsionMoveAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNext,
                             float fMoveSpeedRatio, bool bDirection, int iCount, float fCrateTime);

    engine::Vector3 m_vDirection;
    int m_iMaxCount = 0;
    int m_iCount = 0;
    /// This leg may still hurt the hero.
    bool m_bOneCheck = true;
    float m_fCrateThrowTime = -1.0f;
    float m_fAccumCrateThrowTime = 0.0f;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    MonsterActor* Monster() const;
    /// Five lobbed Poison2 shots 72 degrees apart from the monster's ground point.
    void ThrowVolley(MonsterActor& monster);

    eAction m_eNext = eAction::None;
    float m_fMoveSpeedRatio = 1.0f;
    bool m_bDirection = false;
};
