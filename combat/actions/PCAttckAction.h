#pragma once
// The hero's close-combat swing: one attack clip, facing the nearest enemy, an optional lunge, and one
// sweep in the hit window that strikes up to the hero's targets per swing.

#include <string>

#include "combat/actions/LocalAction.h"
#include "data/eSkill.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Actor;
class PCActor;

/// A swing state (Attck, Attck2 and the LanceShot skill).
class PCAttckAction : public LocalAction {
public:
    PCAttckAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAniSpeed, float fStartMove,
                  float fEndMove, float _fAttackSpeed, float _fAngle, int _iAttackCount, float fStartMove2, float fEndMove2,
                  eAction _eNextAction, float _fMinAngle, eSkill _eSkill);

    engine::Ref<PCActor> pPCActor;
    bool bOneAttack = true;
    float fStartMoveTime = 0.0f;
    float fEndMoveTime = 0.0f;
    float fStartMoveTime2 = -1.0f;
    float fEndMoveTime2 = -1.0f;
    float fAttackSpeed = 0.0f;
    float m_fAttackAniTimeScale = 1.0f;
    float fCheckAngle = 180.0f;
    float fMinAngle = -999.0f;
    int iAttackCount = 0;
    int iAttackMaxCount = 0;
    bool m_bSound = true;
    eSkill eSkillValue = eSkill::None;
    eAction eNextAction = eAction::None;
    float fAniBeforeNormalTime = 0.0f;
    engine::Vector3 vDirection;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnChangeAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    /// How many enemies one swing of this hero may strike: by weapon grade for a main hero, by job for
    /// any other; a value outside its table gives 1 (one log line per value).
    static int TargetsPerSwing(const PCActor& hero);
    /// The attack clip speed factor of a hero's side: the side main hero's weapon attack speed (its
    /// level capped at 100) times the attack-speed buff.
    static float SideAttackSpeed(const PCActor& hero);
    /// Whether a hero's plain hit knocks `victim` back (a skill hit always does).
    static bool KnockBack(const PCActor& hero, Actor& victim);
    /// The knock-back itself: the victim slides away from the hero at `fMoveSpeed` in its Damage state.
    static void PushBack(const PCActor& hero, Actor& victim, float fMoveSpeed);
    /// The enemy is alive for a hit: not flagged dead, with a machine not in Die.
    static bool Living(Actor& candidate);

private:
    /// The sweep of one active step.
    void Sweep();
    /// The hit spark over a struck enemy, off after 1 s.
    static void HitEffect(Actor& victim);
};
