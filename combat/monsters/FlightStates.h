#pragma once
// The flying boss states: the climb that circles right with a repeating whoosh, the strafing runs from
// fixed start points, and the dive at the ground beside the main hero.

#include <memory>
#include <string>
#include <vector>

#include "combat/actions/LocalAction.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
struct AudioClip;
}
class MonsterActor;
class PCActor;

/// The boss's child dragons: the active monsters under the scene object "DragonChilden", looked up
/// when the list is empty. Launch sends child i into its dive 1 + 0.2 i seconds later.
struct ChildDragons {
    std::vector<engine::Ref<MonsterActor>> listmob;
    void Launch();
};

class UpMoveAction : public LocalAction {
public:
    UpMoveAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction _eNextAction, float fNextAction,
                 float fAniSpeed);

    float fMaxNextAction = 0.0f;
    float fAccumNextAction = 0.0f;
    eAction eNextAction = eAction::None;
    ChildDragons children;
    std::shared_ptr<const engine::AudioClip> m_AC;
    /// True while the state lasts; keeps the whoosh repeating.
    bool bVisible = false;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
    /// Plays the whoosh and, while the state lasts, again 1.8 s later.
    void Sound();
};

class FlyAttackAction : public LocalAction {
public:
    /// eNextAction is not kept: a run ends in ComeBackFly. `_fY` 0 picks the first layout, any other the second.
    FlyAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction, float fNextAction,
                    float fAniSpeed, int _iCount, float _fY);

    engine::Ref<PCActor> pPCActor;
    float fMaxNextAction = 0.0f;
    float fAccumNextAction = 0.0f;
    float fMoveDelayTime = 0.5f;
    float fY = 0.0f;
    int iMaxCount = 0;
    int iCount = 0;
    std::vector<engine::Vector3> listStartPoint;
    /// Headings in degrees about up from world +z, positive toward +x.
    std::vector<float> llistStartAngle;
    int iIndex = 0;
    bool bOneAttack = true;
    engine::Ref<engine::SceneObject> goEffect;
    ChildDragons children;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    void BeginPass();
    void EndPass();
};

class FlyDiveAttackAction : public LocalAction {
public:
    /// eNextAction is not kept: a dive ends in Collapse.
    FlyDiveAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction, float fNextAction,
                        float fAniSpeed, float fLen, float fMoveSpeed);

    engine::Ref<PCActor> pPCActor;
    /// Counted down; decides nothing.
    float fMaxNextAction = 0.0f;
    float fAccumNextAction = 0.0f;
    float fMoveDelayTime = 0.5f;
    bool bOneAttack = true;
    /// Impact reach on the ground plane; also sizes the target ring.
    float m_fLen = 0.0f;
    float m_fMoveSpeed = 0.0f;
    engine::Vector3 vDirection;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
};
