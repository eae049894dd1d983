#pragma once
// A run that bounces off walls toward the hero.

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class MonsterActor;
class PCActor;

/// Runs at fRatio x the row's MoveSpeed; at a wall it turns toward the hero (or reflects when an
/// "InCollider" obstacle stands between); after iCount bounces the next wall changes to eNext (None:
/// never).
class ReflectionMoveAction : public LocalAction {
public:
    ReflectionMoveAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fRatio, eAction eNext,
                         int iCount);

    /// The target hero, taken on entry.
    engine::Ref<PCActor> pPCActor;
    engine::Vector3 m_vDirection;
    float m_fRatio = 1.0f;
    eAction m_eNext = eAction::None;
    int m_iMaxCount = 0;
    int m_iCount = 0;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    MonsterActor* Monster() const;
};
