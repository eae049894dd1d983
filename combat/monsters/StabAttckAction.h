#pragma once
// The monster melee swing (one hit per swing inside two clip windows; a boss hits every hero in reach)
// and the stationary burst (sixteen copies of a hit object fly out once per entry).

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class PCActor;

class StabAttckAction : public LocalAction {
public:
    StabAttckAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAniSpeed, float fStartMove,
                    float fEndMove, float _fAttackSpeed, float _fAngle, int _iAttackCount, float fStartMove2, float fEndMove2,
                    bool _bAttack, eAction _eNextAction, float _fMinAngle, bool bCollsion);

    engine::Ref<PCActor> pPCActor;
    bool bOneAttack = true;
    float fStartMoveTime = 0.0f;
    float fEndMoveTime = 0.0f;
    float fStartMoveTime2 = -1.0f;
    float fEndMoveTime2 = -1.0f;
    /// Kept for the kinds; the swing does not read it.
    float fAttackSpeed = 0.0f;
    float m_fBaseTimeScale = 1.0f;
    /// Largest angle either side of the facing; -1: any.
    float fCheckAngle = -1.0f;
    /// Smallest signed angle; -999: no lower bound.
    float fMinAngle = -999.0f;
    int iAttackCount = 0;
    int iAttackMaxCount = 0;
    bool bAttack = true;
    bool m_bCollsion = false;
    /// None: Idle.
    eAction eNextAction = eAction::None;
    /// Ground direction to the hero at entry and each extra swing; not read.
    engine::Vector3 vDirection;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnChangeAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    /// One hit test against one hero: reach, angle, then the row's Attack1.
    void Attack(PCActor* _pcActor);
};

class StopMobAttackAction : public LocalAction {
public:
    /// Prepares a hidden copy of `projectilepath` under the map's movement-point object.
    StopMobAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, const std::string& projectilepath,
                        float fAttackTimeRatio);

    /// The hidden template of the burst's copies.
    engine::Ref<engine::SceneObject> go_Projectile;
    /// The monster's position when the state was built; not read.
    engine::Vector3 v3_ProjectilePos;
    float m_fAttackTimeRatio = 0.0f;
    /// The burst of this entry has left.
    bool m_bCrate = false;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    /// Where copy i of a burst with step r (radians) is sent from the bone at `from`.
    static engine::Vector3 BurstPoint(engine::Vector3 from, int i, float r);
};
