/*
 * Runs a hero by nav agent towards an enemy, or in assemble mode back to the main hero, until an
 * attack or Idle takes over. OnEnter picks the first target and clears the counters. Each physics
 * step then checks the target, steers or changes state, and normally stores the hero's position in
 * vBeforePos. LateUpdate measures movement against that position and, when the hero is slow or
 * stuck, changes his avoidance priority or moves him with ExitPos. OnExit puts the priority back
 * and stops the agent.
 */
#include "combat/monsters/MonsterTargetRunAction.h"

#include <algorithm>
#include <cmath>

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/IdleToAttck.h"
#include "data/VoUtil_Data.h"
#include "engine/core/World.h"
#include "framework/Single.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

// Counted in physics steps, not seconds: with a step of 0.02 s, 15 steps are 0.3 s.
constexpr int ReCheckSteps = 15;
constexpr float ReCheckLen = 8.5f;
constexpr float AssembleLen = 2.5f;
constexpr float SlowSpeed = 3.0f;
// Read together with StuckWindow: 3 units or less in 2 s, an average of at most 1.5 units per
// second, counts as being stuck.
constexpr float StuckLen = 3.0f;
constexpr float StuckWindow = 2.0f;
constexpr float GiveUpTime = 15.0f;
constexpr int WallLayer = 9;

/// Switches an agent off and on again around a change of its body.
template <class F>
void AgentOff(PCActor& hero, F&& change)
{
    engine::NavAgent* agent = hero.m_pNavi.get();
    if (agent != nullptr) {
        agent->setEnabled(false);
    }
    change();
    if (agent != nullptr) {
        agent->setEnabled(true);
    }
}

}  // namespace

// bAssemble picks the mode: true gathers on the main hero, false hunts enemies. The animation
// speed becomes the state's time scale.
MonsterTargetRunAction::MonsterTargetRunAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                               eAction /*eNextAction*/, float /*fCheckLen*/, float /*fMoveRatio*/,
                                               float fAniSpeed, bool /*bCollsion*/, bool bAssemble)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_bAssemble(bAssemble)
{
    m_fTimeScale = fAniSpeed;
}

// Falls back to the hero himself when there is no driver or the driver names no main hero for his
// side, so the result is null only when pPCActor is empty.
PCActor* MonsterTargetRunAction::MainHero() const
{
    PCActor* hero = pPCActor.get();
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    PCActor* main = driver != nullptr && hero != nullptr ? driver->GetMainPcActor(hero->m_bEnemy) : nullptr;
    return main != nullptr ? main : hero;
}

// The search is centred on the main hero and not on the runner, so a hero who has strayed still
// goes for enemies near his leader.
Actor* MonsterTargetRunAction::PickTarget(float fLen) const
{
    const PCActor* hero = pPCActor.get();
    const PCActor* main = MainHero();
    if (hero == nullptr || main == nullptr) {
        return nullptr;
    }
    return VoUtil::GetEnemyActor(hero->m_bEnemy, main->GetPosition(false), {}, fLen, false);
}

void MonsterTargetRunAction::ResetAccumulators()
{
    m_accumTime = 0.0f;
    m_fAccumMoveTime = 0.0f;
    m_fAccumMoveLen = 0.0f;
    m_fAccumMoveTime2 = 0.0f;
    m_fAccumMoveLen2 = 0.0f;
}

void MonsterTargetRunAction::OnEnter(eAction m_eStateID, int iFrame)
{
    ResetAccumulators();
    iReCheck = ReCheckSteps;
    // Must be set before PickTarget below, which reads it both directly and through MainHero.
    pPCActor = m_KrAction->m_PCActor;
    PCActor* hero = pPCActor.get();
    if (hero != nullptr) {
        hero->StartDust();
    }
    LocalAction::OnEnter(m_eStateID, iFrame);
    m_pTargetActor = PickTarget(-1.0f);
    if (hero != nullptr) {
        // Gives LateUpdate a valid starting point; otherwise its first measurement would run from
        // the place where an earlier run ended.
        vBeforePos = hero->GetPosition(false);
        if (engine::NavAgent* agent = hero->m_pNavi.get()) {
            agent->setAvoidancePriority(BasePriority);
        }
    }
}

// Attacks when the target is in reach, otherwise steers towards it. False means a shot was held
// back by what the ray met first: the state stays, no new destination is set, and the caller ends
// its step there. True covers both a state change and plain running.
bool MonsterTargetRunAction::Chase(PCActor& hero, Actor& target)
{
    const eAction attack = IdleToAttck::AttackInReach(hero, target);
    if (attack == eAction::Attck) {
        m_KrAction->ChangeToState(eAction::Attck, 0.2f);
        return true;
    }
    if (attack == eAction::ArrowAttck) {
        const engine::Vector3 from = hero.GetCrateBone(false).position();
        const std::vector<engine::PhysicsHit> hits =
            Single::Physics()->CheckRayAllCollision(from, target.GetPosition(false), false, true);
        if (!hits.empty() && hits.front().layer != WallLayer && hits.front().tag != "ThrowObjectPass") {
            return false;
        }
        m_KrAction->ChangeToState(eAction::ArrowAttck, 0.2f);
        return true;
    }
    // When no destination can be set, the hero is put at the main hero's position and tries again
    // from there on the next step. For the main hero himself the position stays the same and only
    // his agent restarts.
    if (!hero.SetNaviDestiation(target.GetPosition(false), false)) {
        PCActor* main = MainHero();
        const engine::Vector3 at = main != nullptr ? main->GetPosition(false) : hero.GetPosition(false);
        AgentOff(hero, [&] { hero.transform().setPosition(at); });
    }
    return true;
}

void MonsterTargetRunAction::OnFixedUpdate(eAction m_eStateID)
{
    LocalAction::OnFixedUpdate(m_eStateID);
    PCActor* hero = pPCActor.get();
    if (hero == nullptr) {
        return;
    }
    if (m_bAssemble) {
        PCActor* main = MainHero();
        // The main hero is at distance 0 from himself, so in assemble mode he goes to Idle on his
        // first step.
        if (main == nullptr || VoMath::VectorLen(hero->GetPosition(false), main->GetPosition(false), true) <= AssembleLen) {
            m_KrAction->ChangeToState(eAction::Idle, 0.2f);
        } else {
            hero->SetNaviDestiation(main->GetPosition(false), false);
        }
    } else if (Actor* target = m_pTargetActor.get()) {
        KrAction* machine = target->GetAction();
        // A hidden or dying target is replaced at once, without waiting for the recheck counter.
        if (!target->gameObject().activeInHierarchy() || (machine != nullptr && machine->m_eStateID == eAction::Die)) {
            // If this finds nobody, the null target leads to Idle further down.
            m_pTargetActor = PickTarget(-1.0f);
        } else if (--iReCheck <= 0) {
            iReCheck = ReCheckSteps;
            // Looks only within 8.5 of the main hero and keeps the present target when nobody is
            // there, so a distant chase is not dropped for lack of a closer enemy.
            if (Actor* nearer = PickTarget(ReCheckLen)) {
                m_pTargetActor = nearer;
            }
        }
        if (Actor* chased = m_pTargetActor.get()) {
            if (!Chase(*hero, *chased)) {
                return;
            }
        } else {
            m_KrAction->ChangeToState(eAction::Idle, 0.2f);
        }
    } else {
        m_KrAction->ChangeToState(eAction::Idle, 0.2f);
    }
    vBeforePos = hero->GetPosition(false);
}

// Three clocks run side by side: one second for the avoidance priority, two seconds for being
// stuck, and fifteen for the whole chase.
void MonsterTargetRunAction::LateUpdate(eAction /*m_eStateID*/)
{
    PCActor* hero = pPCActor.get();
    if (hero == nullptr) {
        return;
    }
    const float dt = hero->world().clock().deltaTime();
    m_accumTime += dt;
    m_fAccumMoveTime += dt;
    m_fAccumMoveTime2 += dt;
    const float moved = VoMath::VectorLen(vBeforePos, hero->GetPosition(false), false);
    m_fAccumMoveLen2 += moved;
    m_fAccumMoveLen += moved;
    if (m_fAccumMoveTime2 >= 1.0f) {
        if (engine::NavAgent* agent = hero->m_pNavi.get()) {
            // Average speed over the window: 2.4 units in 1.0 s is below 3, so the priority number
            // drops by 2, and it drops again after each further slow second.
            if (m_fAccumMoveLen2 / m_fAccumMoveTime2 < SlowSpeed) {
                agent->setEnabled(false);
                agent->setAvoidancePriority(agent->avoidancePriority() - 2);
                agent->setEnabled(true);
            }
            // Keeps the number in 1 to 50 after repeated drops: 2 goes to 0 and comes back as 1.
            agent->setAvoidancePriority(std::clamp(agent->avoidancePriority(), 1, 50));
        }
        m_fAccumMoveTime2 = 0.0f;
        m_fAccumMoveLen2 = 0.0f;
    }
    if (m_fAccumMoveTime >= StuckWindow) {
        m_fAccumMoveTime = 0.0f;
        // The length is the sum of the measured movements, not the distance between start and end,
        // so running to and fro counts as moving.
        if (m_fAccumMoveLen <= StuckLen) {
            VoUtil::Log("탈출 제자리 걸음 : {0}", m_fAccumMoveLen);
            ExitPos();
        }
        m_fAccumMoveLen = 0.0f;
    }
    // This clock is not reset by a change of target or by the stuck check, so it limits the run as
    // a whole; after the jump it starts again from zero.
    if (m_accumTime > GiveUpTime) {
        m_accumTime = 0.0f;
        VoUtil::Log("탈출 몬스터 15초동안 못만난거 탈출 : {0}", m_fAccumMoveLen);
        ExitPos();
    }
}

// Frees the hero by placing him at an enemy, or at the stage's start point when there is none.
// With neither he stays where he is. Unlike PickTarget, the search starts from his own position.
void MonsterTargetRunAction::ExitPos()
{
    PCActor* hero = pPCActor.get();
    if (hero == nullptr) {
        return;
    }
    AgentOff(*hero, [&] {
        if (const Actor* enemy = VoUtil::GetEnemyActor(hero->m_bEnemy, hero->GetPosition(false), {}, -1.0f, false)) {
            hero->transform().setPosition(enemy->GetPosition(false) + engine::Vector3(0.0f, 0.1f, 0.0f));
            // Leaves only the lambda; AgentOff still switches the agent on again.
            return;
        }
        if (const engine::SceneObject* point = PCActor::StageStartPoint()) {
            hero->transform().setPosition(point->transform().position());
        }
    });
}

void MonsterTargetRunAction::OnExit(eAction m_eStateID, int iFrame)
{
    if (PCActor* hero = pPCActor.get()) {
        if (engine::NavAgent* agent = hero->m_pNavi.get()) {
            // Undoes the drops made in LateUpdate, so that they do not carry over into the next
            // state.
            agent->setAvoidancePriority(BasePriority);
        }
        ResetAccumulators();
        hero->StopNavi();
        hero->StopDust();
    }
    LocalAction::OnExit(m_eStateID, iFrame);
}
