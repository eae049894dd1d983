#pragma once
// The leaping attacks: one leap with a shock zone where it lands, a series of leaps each with a ring of
// shots, and a jump (at the hero or in a free direction) with a ring of small shots and a body hit.

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/eWeapon.h"

class PCActor;
class MonsterActor;

/// What a leap of the two leaping states shares: its window, speed, height curve and take-off effect.
struct LeapMove {
    LeapMove(float fStartMove, float fEndMove, float _fEffectScale)
        : fStartMoveTime(fStartMove), fEndMoveTime(fEndMove), fEffectScale(_fEffectScale)
    {
    }

    float JumpSpeed = 0.0f;
    float fStartMoveTime = 0.0f;
    float fEndMoveTime = 0.0f;
    engine::AnimationCurve m_AniCurve;
    float fEffectScale = 1.0f;
    bool bOneCheckJumpEffect = true;
    engine::Vector3 vDirection;

    /// Aims a leap at the main hero (returned, or null): take-off effect re-armed, the monster's height
    /// curve, the ground direction and the speed of the distance less `fJumpLen`, clamped to 1..100
    /// with `bClamp`.
    PCActor* Aim(MonsterActor& monster, float fJumpLen, bool bClamp);
    /// One physics step at clip time t: the take-off effect once, the move along vDirection and the
    /// height from the curve, only inside the window. False outside it.
    bool Step(MonsterActor& monster, float t);
};

class AttackJumpAction : public LocalAction {
public:
    AttackJumpAction(eAction eStateID, std::string strJumpAnimName, KrAction* krAction, float fStartMove, float fEndMove,
                     eAction eNext, float _fJumpLen, float fStartAttack, float fEndAttack, float _fEffectScale);

    LeapMove leap;
    float fStartAttacTime = 0.0f;
    float fEndAttackTime = 0.0f;
    eAction eNextAction = eAction::None;
    /// How far short of the hero the leap aims.
    float fJumpLen = 0.0f;
    bool bOneAttack = true;
    engine::Ref<PCActor> pPCActor;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    void Strike(MonsterActor& monster);
};

class AttackAfterJumpAction : public LocalAction {
public:
    AttackAfterJumpAction(eAction eStateID, std::string strJumpAnimName, KrAction* krAction, float fStartMove, float fEndMove,
                          eAction eNext, bool _bAttack, float _fJumpLen, int _iCount, int _iCrateCount, float _fEffectScale,
                          eWeapon _eWeapon);

    LeapMove leap;
    bool bAttack = false;
    eAction eNextAction = eAction::None;
    /// How far short of the hero each leap aims; negative lands past it.
    float fJumpLen = 0.0f;
    bool bOne = true;
    int iCount = 0;
    int iMaxCount = 0;
    int iCrateCount = 0;
    eWeapon m_eWeapon = eWeapon::Arrow;
    engine::Ref<PCActor> pPCActor;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
    /// Aims one leap at the main hero.
    void Enter();

private:
    void Ring(MonsterActor& monster);
};

class JumpAttackAction : public LocalAction {
public:
    JumpAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAniSpeed, float fStartMove,
                     float fEndMove, float _fAttackSpeed, int iNum, bool _bPcTarget, bool _bJumpEffect, float _fEffectScale);

    engine::Ref<PCActor> pPCActor;
    bool bCrateThrowObject = true;
    bool bOneAttack = true;
    float fStartMoveTime = 0.0f;
    float fEndMoveTime = 0.0f;
    /// Factor on the row's AttackSpeed for the jump.
    float fAttackSpeed = 1.0f;
    float fEffectScale = 1.0f;
    int iCrateNum = 0;
    bool bPcTarget = true;
    bool bOneCheckJumpEffect = true;
    bool bJumpEffect = true;
    engine::Vector3 vDirection;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
};
