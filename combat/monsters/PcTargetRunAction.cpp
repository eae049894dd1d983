/*
 * Moves monsters against heroes in two states and makes a pair of eyes follow a hero. The run
 * picks a hero on entry, steers the navigation agent to him in each physics step and changes state
 * once he is nearer than m_fCheckLen. The leap fixes its direction on entry, moves during a window
 * of the clip and tests for a single hit after it. The eye component stands apart: Start finds the
 * hero and Update places the eyes.
 */
#include "combat/monsters/PcTargetRunAction.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "data/VoUtil_Data.h"
#include "engine/core/SceneBlock.h"
#include "engine/nav/NavAgent.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

using monsterstate::Mob;

namespace {

constexpr float FrontOfHero = 1.5f;
constexpr float TowardHero = 0.5f;
constexpr float LeapHitLen = 1.5f;

/// The monster's agent when it is enabled, else null.
engine::NavAgent* EnabledAgent(MonsterActor* monster)
{
    engine::NavAgent* agent = monster != nullptr ? monster->m_pNavi.get() : nullptr;
    return agent != nullptr && agent->enabled() ? agent : nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------ PcTargetRunAction

PcTargetRunAction::PcTargetRunAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction,
                                     std::optional<std::vector<eAction>> arrAction, float fCheckLen, float fMoveRatio,
                                     float fAniSpeed, bool bCollsion)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_eNextAction(eNextAction),
      m_arrAction(std::move(arrAction)),
      m_fCheckLen(fCheckLen),
      m_fMoveRatio(fMoveRatio),
      m_bCollsion(bCollsion)
{
    m_fTimeScale = fAniSpeed;
    Init();
}

// A non-empty list wins over m_eNextAction, and one of its entries is drawn anew on each call.
eAction PcTargetRunAction::Next() const
{
    if (m_arrAction && !m_arrAction->empty()) {
        return (*m_arrAction)[static_cast<std::size_t>(VoUtil::RandomRange(0, static_cast<int>(m_arrAction->size()) - 1))];
    }
    return m_eNextAction;
}

// The run starts only when the hero is farther than m_fCheckLen; with no hero, or one already that
// near, the next state follows at once, without the base entry.
void PcTargetRunAction::OnEnter(eAction eStateID, int iFrame)
{
    pPCActor = monsterstate::TargetPc(m_KrAction->GetPosition());
    const PCActor* hero = pPCActor.get();
    if (hero != nullptr && VoMath::VectorLen(m_KrAction->GetPosition(), hero->GetPosition(false), false) > m_fCheckLen) {
        MonsterActor* monster = Mob(*m_KrAction);
        if (monster == nullptr) {
            return;
        }
        if (engine::NavAgent* agent = monster->m_pNavi.get()) {
            agent->setEnabled(true);
            // The monster's own position serves as a first destination that the agent must accept
            // before it is released; Steer sets the real one from OnFixedUpdate.
            if (agent->SetDestination(monster->GetPosition(false))) {
                agent->setStopped(false);
            }
        }
        monster->m_bIsCollision = true;
        LocalAction::OnEnter(eStateID, iFrame);
        return;
    }
    m_KrAction->ChangeToState(Next(), 0.2f, eAction::None);
}

// Destinations are tried in turn, and the result of SetDestination decides whether the next one is
// needed. A missing or disabled agent gets no orders.
void PcTargetRunAction::Steer(PCActor& hero)
{
    MonsterActor* monster = Mob(*m_KrAction);
    engine::NavAgent* agent = EnabledAgent(monster);
    if (agent == nullptr) {
        return;
    }
    const engine::Vector3 at = hero.GetPosition(false);
    const engine::NavAgent* heroAgent = hero.m_pNavi.get();
    if (heroAgent != nullptr && heroAgent->enabled()) {
        agent->SetDestination(at);
        return;
    }
    // A standing hero: in front of it, else a little toward it, else at the enemy nearest the main hero.
    const engine::Vector3 me = monster->GetPosition(false);
    // The second call is made only when the first is refused. With the monster at x 0 and the hero
    // at x 10 it asks for x 0.5, a short step in his direction.
    if (agent->SetDestination(at + hero.transform().forward() * FrontOfHero) ||
        agent->SetDestination(me + (at - me).normalized() * TowardHero)) {
        return;
    }
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    const PCActor* mainHero = driver != nullptr ? driver->GetMainPcActor(false) : nullptr;
    if (mainHero == nullptr) {
        return;
    }
    if (const Actor* other = VoUtil::GetEnemyActor(monster->m_bEnemy, mainHero->GetPosition(false), {}, -1.0f, false)) {
        agent->SetDestination(other->GetPosition(false));
    }
}

// Aims the agent at its own position and stops it. With bStopAlways it is stopped even when that
// destination is refused; OnExit passes false and leaves such an agent as it is.
void PcTargetRunAction::Halt(bool bStopAlways)
{
    MonsterActor* monster = Mob(*m_KrAction);
    if (engine::NavAgent* agent = EnabledAgent(monster)) {
        if (agent->SetDestination(monster->GetPosition(false)) || bStopAlways) {
            agent->setStopped(true);
        }
    }
}

void PcTargetRunAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    PCActor* hero = pPCActor.get();
    // A hero lost during the run leads to Idle and not to Next, unlike one missing on entry.
    if (hero == nullptr) {
        m_KrAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        return;
    }
    Steer(*hero);
    // The test is strict, so a hero at exactly m_fCheckLen is near enough on entry but keeps a
    // started run going.
    if (VoMath::VectorLen(monster->GetPosition(false), hero->GetPosition(false), false) < m_fCheckLen) {
        Halt(true);
        m_KrAction->ChangeToState(Next(), 0.2f, eAction::None);
    }
}

// The base handler is not called: the end of the clip only clears the machine's next state, and
// leaving the run is up to OnFixedUpdate.
void PcTargetRunAction::OnEndAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    m_KrAction->m_eNextStateID = eAction::None;
}

void PcTargetRunAction::OnExit(eAction eStateID, int iFrame)
{
    Halt(false);
    LocalAction::OnExit(eStateID, iFrame);
}

// ------------------------------------------------------------------------------ PcTargetJumpAttackAction

PcTargetJumpAttackAction::PcTargetJumpAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                                   eAction eNextAction, float fMoveStart, float fMoveEnd)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_eNextAction(eNextAction),
      m_fMoveStart(fMoveStart),
      m_fMoveEnd(fMoveEnd)
{
    Init();
}

void PcTargetJumpAttackAction::OnEnter(eAction eStateID, int iFrame)
{
    m_bOneCheck = true;
    if (MonsterActor* monster = Mob(*m_KrAction)) {
        monster->m_bIsCollision = false;
        if (const PCActor* hero = monsterstate::MainHero()) {
            // Taken once, so the leap heads for where the hero stood at entry, even if he moves
            // away.
            m_vDirection = VoMath::GetDirection(monster->GetPosition(false), hero->GetPosition(false), true);
        }
    }
    LocalAction::OnEnter(eStateID, iFrame);
}

// Movement and hit exclude each other within a step. The hit is tested only from m_fMoveEnd on, in
// each step until one lands, so a hero who comes near late in the clip is still hit.
void PcTargetJumpAttackAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    PCActor* hero = monsterstate::MainHero();
    const float t = m_KrAction->GetAniNow();
    if (monsterstate::Inside(t, m_fMoveStart, m_fMoveEnd)) {
        monster->SetPosition(m_vDirection * monster->m_MonsterData->AttackSpeed * monsterstate::StepTime(), true, true, 0.1f);
    } else if (t >= m_fMoveEnd && m_bOneCheck && hero != nullptr &&
               VoMath::VectorLen(monster->GetPosition(false), hero->GetPosition(false), false) < LeapHitLen) {
        m_bOneCheck = false;
        monsterstate::HitHero(hero, *monster);
    }
}

void PcTargetJumpAttackAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    m_KrAction->ChangeToState(m_eNextAction, 0.2f, eAction::None);
}

// ------------------------------------------------------------------------------ PcTargetEyeMoveController

namespace {

bool readEyeMove(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    PcTargetEyeMoveController* eyes = object.getComponent<PcTargetEyeMoveController>();
    if (eyes == nullptr) {
        eyes = &object.addComponent<PcTargetEyeMoveController>();
    }
    // Cleared first, so that reading the block again replaces the eyes and does not add to them.
    eyes->m_arrEye.clear();
    for (engine::SceneObject* eye : input.objects("m_arrEye")) {
        eyes->m_arrEye.emplace_back(eye);
    }
    return true;
}

const engine::SceneBlockRegistration eyeMoveBlock("PcTargetEyeMoveController", &readEyeMove);

}  // namespace

void PcTargetEyeMoveController::Start()
{
    m_PCActor = engine::Ref<PCActor>(world().findObjectOfType<PCActor>());
}

void PcTargetEyeMoveController::Update()
{
    const PCActor* hero = m_PCActor.get();
    if (hero == nullptr || m_arrEye.size() < 2 || m_arrEye[0].get() == nullptr || m_arrEye[1].get() == nullptr) {
        return;
    }
    const engine::Vector3 at = hero->GetPosition(false);
    const float ez = m_arrEye[0]->transform().position().z;
    // Maps x from -4.79 to 4.79 onto 0 to 0.327, without clamping. At x 0, u is 0.1635, which puts
    // the eyes at local x -0.2465 and 0.2555; they stay 0.502 apart.
    const float u = (at.x + 4.79f) / 9.58f * 0.327f;
    // A hero whose z is 1 above the first eye's gives -0.045, and one 8 below it gives 0.1195.
    const float v = (ez - at.z + 1.0f) / 9.0f * 0.1645f - 0.045f;
    m_arrEye[0]->transform().setLocalPosition({u - 0.41f, v, -0.6008f});
    m_arrEye[1]->transform().setLocalPosition({u + 0.092f, v, -0.6008f});
}
