#pragma once
// The hero's run toward the monsters over the navigation mesh (MonsterTargetRun), or its gathering
// at the side's main hero (Assemble), with the checks that free a stuck hero.

#include <string>

#include "combat/actions/Actor.h"
#include "combat/actions/LocalAction.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class PCActor;

class MonsterTargetRunAction : public LocalAction {
public:
    /// eNextAction, fCheckLen, fMoveRatio and bCollsion are accepted and not used.
    MonsterTargetRunAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction, float fCheckLen,
                           float fMoveRatio, float fAniSpeed, bool bCollsion, bool bAssemble);

    engine::Ref<PCActor> pPCActor;
    engine::Ref<Actor> m_pTargetActor;
    bool m_bAssemble = false;
    int iReCheck = 15;
    engine::Vector3 vBeforePos;
    float m_accumTime = 0.0f;
    float m_fAccumMoveTime = 0.0f;
    float m_fAccumMoveLen = 0.0f;
    float m_fAccumMoveTime2 = 0.0f;
    float m_fAccumMoveLen2 = 0.0f;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
    void LateUpdate(eAction m_eStateID) override;
    /// The unstick jump: onto the nearest enemy (0.1 above it), else to the stage's start point.
    void ExitPos();

    /// Avoidance priority on entry and exit, and its bounds.
    static constexpr int BasePriority = 49;

private:
    /// The nearest enemy of the hero's side around the side's main hero (within fLen, -1: any).
    Actor* PickTarget(float fLen) const;
    /// The side's main hero, or this hero when there is none.
    PCActor* MainHero() const;
    void ResetAccumulators();
    /// The step's chase of a live target; false when the step ends at once (a blocked ranged line).
    bool Chase(PCActor& hero, Actor& target);
};
