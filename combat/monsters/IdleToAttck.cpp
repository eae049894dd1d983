/*
 * Holds the hero through two waits counted in fixed steps, then asks for a target and changes
 * state by its distance. OnEnter refills the state's own delay, while WaitTic lives on the hero
 * and is not refilled here. With m_bNotAttack set, neither wait runs and the state stays until
 * something else changes it.
 */
#include "combat/monsters/IdleToAttck.h"

#include <cmath>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "data/VoUtil_Data.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

namespace {

constexpr float MeleeBound = 4.8f;
constexpr float HeightBound = 0.5f;

}  // namespace

IdleToAttck::IdleToAttck(eAction eStateID, std::string strAnimName, KrAction* krAction, int iDelayTic,
                         engine::Action<> pEffectAction, float fTimeSclae, bool bNotAttack)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_iDelayTic(iDelayTic),
      m_iMaxDelayTic(iDelayTic),
      m_pEffectAction(std::move(pEffectAction)),
      m_bNotAttack(bNotAttack)
{
    m_fTimeScale = fTimeSclae;
}

eAction IdleToAttck::AttackInReach(const PCActor& hero, const Actor& target)
{
    // The melee bound is later tested on this sum, boss bonus included: an attack length of 2
    // gives 4 against a boss and stays melee, 6 is ranged either way.
    const float reach = hero.GetAttackLen() + (target.IsBoss() ? 2.0f : 0.0f);
    const engine::Vector3 from = hero.GetPosition(false);
    const engine::Vector3 to = target.GetPosition(false);
    if (VoMath::VectorLen(from, to, true) < reach && std::fabs(from.y - to.y) <= HeightBound) {
        return reach <= MeleeBound ? eAction::Attck : eAction::ArrowAttck;
    }
    return eAction::None;
}

void IdleToAttck::OnEnter(eAction m_eStateID, int iFrame)
{
    LocalAction::OnEnter(m_eStateID, iFrame);
    if (m_pEffectAction) {
        m_pEffectAction();
    }
    if (!pPcActor) {
        pPcActor = m_KrAction->m_PCActor;
    }
    PCActor* hero = pPcActor.get();
    if (hero != nullptr) {
        hero->OffSkillEffect();
    }
    m_iDelayTic = m_iMaxDelayTic;
    if (hero != nullptr && hero->m_pNavi && !hero->m_pNavi->enabled()) {
        hero->m_pNavi->setEnabled(true);
    }
}

void IdleToAttck::OnFixedUpdate(eAction m_eStateID)
{
    if (m_bNotAttack) {
        return;
    }
    PCActor* hero = pPcActor.get();
    if (hero == nullptr) {
        return;
    }
    // The state's own delay counts only in steps where this wait is over: WaitTic 3 and a delay of
    // 2 reach the decision in the fourth step.
    if (--hero->WaitTic > 0) {
        return;
    }
    if (--m_iDelayTic > 0) {
        return;
    }
    LocalAction::OnFixedUpdate(m_eStateID);
    // Both counters stay spent here, so these checks run again in the next step.
    if (hero->Get_HP() <= 0.0 || !VoUtil::IsAttack(hero->m_bEnemy)) {
        return;
    }
    const Actor* target = VoUtil::GetEnemyActor(hero->m_bEnemy, hero->GetPosition(false), {}, -1.0f, false);
    eAction next = eAction::Idle;
    if (target != nullptr) {
        next = AttackInReach(*hero, *target);
        if (next == eAction::None) {
            next = eAction::MonsterTargetRun;
        }
    }
    m_KrAction->ChangeToState(next, 0.2f);
}

void IdleToAttck::OnExit(eAction m_eStateID, int iFrame)
{
    LocalAction::OnExit(m_eStateID, iFrame);
    if (const PCActor* hero = pPcActor.get(); hero != nullptr && hero->m_pNavi && hero->m_pNavObstacle) {
        hero->m_pNavObstacle->setEnabled(false);
    }
    m_iDelayTic = m_iMaxDelayTic;
}
