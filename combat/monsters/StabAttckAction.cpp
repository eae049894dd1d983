#include "combat/monsters/StabAttckAction.h"

#include <cmath>

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "framework/Single.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"

using monsterstate::Mob;

// ------------------------------------------------------------------------------ StabAttckAction

StabAttckAction::StabAttckAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAniSpeed,
                                 float fStartMove, float fEndMove, float _fAttackSpeed, float _fAngle, int _iAttackCount,
                                 float fStartMove2, float fEndMove2, bool _bAttack, eAction _eNextAction, float _fMinAngle,
                                 bool bCollsion)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      fStartMoveTime(fStartMove),
      fEndMoveTime(fEndMove),
      fStartMoveTime2(fStartMove2),
      fEndMoveTime2(fEndMove2),
      fAttackSpeed(_fAttackSpeed),
      m_fBaseTimeScale(fAniSpeed),
      fCheckAngle(_fAngle),
      fMinAngle(_fMinAngle),
      iAttackMaxCount(_iAttackCount),
      bAttack(_bAttack),
      m_bCollsion(bCollsion),
      eNextAction(_eNextAction)
{
    m_fTimeScale = fAniSpeed;
    Init();
}

void StabAttckAction::OnChangeAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnChangeAnim(eStateID, iFrame);
    if (const MonsterActor* monster = Mob(*m_KrAction)) {
        m_fTimeScale = monster->GetWaveAttackSpeed() * m_fBaseTimeScale;
    }
}

void StabAttckAction::OnEnter(eAction eStateID, int iFrame)
{
    bOneAttack = true;
    LocalAction::OnEnter(eStateID, iFrame);
    MonsterActor* monster = Mob(*m_KrAction);
    pPCActor = monster != nullptr ? monsterstate::TargetPc(monster->GetPosition(false)) : nullptr;
    if (pPCActor.get() == nullptr) {
        m_KrAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        return;
    }
    monster->m_bIsCollision = false;
    vDirection = VoMath::GetDirection(monster->GetPosition(false), pPCActor->GetPosition(false), true);
    iAttackCount = iAttackMaxCount;
}

void StabAttckAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    const float t = m_KrAction->GetAniNow();
    if (!monsterstate::Inside(t, fStartMoveTime, fEndMoveTime) && !monsterstate::Inside(t, fStartMoveTime2, fEndMoveTime2)) {
        return;
    }
    if (!bOneAttack) {
        return;
    }
    const MonsterActor* monster = Mob(*m_KrAction);
    if (monster != nullptr && monster->m_bBoss) {
        MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
        for (PCActor* hero : driver != nullptr ? driver->HeroBodies(false) : std::vector<PCActor*>{}) {
            if (hero->gameObject().activeInHierarchy()) {
                Attack(hero);
            }
        }
        return;
    }
    Attack(pPCActor.get());
}

void StabAttckAction::Attack(PCActor* _pcActor)
{
    MonsterActor* monster = Mob(*m_KrAction);
    if (_pcActor == nullptr || !bAttack || monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    float reach = monster->m_MonsterData->CollsionSize + 2.0f;
    if (monster->m_bBoss) {
        reach *= 2.5f;
    }
    const engine::Vector3 me = monster->GetPosition(false);
    const engine::Vector3 hero = _pcActor->GetPosition(false);
    if (VoMath::VectorLen(me, hero, true) > reach) {
        return;
    }
    const engine::Vector3 u = (hero - me).normalized();
    const float a = Single::Physics()->GetAngleToPosition(u, monster->transform().forward(), true);
    if (fCheckAngle != -1.0f && std::fabs(a) > fCheckAngle) {
        return;
    }
    if (fMinAngle != -999.0f && a < fMinAngle) {
        return;
    }
    bOneAttack = false;
    monsterstate::HitHero(_pcActor, *monster);
}

void StabAttckAction::OnEndAnim(eAction eStateID, int iFrame)
{
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr || monster->m_bDie) {
        return;
    }
    if (iAttackCount <= 0) {
        LocalAction::OnEndAnim(eStateID, iFrame);
        m_KrAction->ChangeToState(eNextAction == eAction::None ? eAction::Idle : eNextAction, 0.2f, eAction::None);
    } else {
        bOneAttack = true;
        if (const PCActor* hero = pPCActor.get()) {
            monster->m_bIsCollision = false;
            vDirection = VoMath::GetDirection(monster->GetPosition(false), hero->GetPosition(false), true);
            m_KrAction->PlayAnimation();
            m_KrAction->m_bEndAniCallback = true;
        } else {
            m_KrAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        }
    }
    --iAttackCount;
}

void StabAttckAction::OnExit(eAction eStateID, int iFrame)
{
    LocalAction::OnExit(eStateID, iFrame);
}
