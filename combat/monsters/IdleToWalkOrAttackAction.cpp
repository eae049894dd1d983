/*
 * Three idle states that end by calling ChangeToState on their machine. The first picks an action
 * on entry, turns toward its hero while idling and wakes through GoRunAction, either from its own
 * distance test or from a running neighbour looked for every 15 steps. The second repeats the
 * distance test with a fixed hero and a simpler choice. The third ignores distance: it chooses one
 * of two attacks on entry and waits out that attack's delay. Without a wave manager the states
 * still run, with fallback monster counts.
 */
#include "combat/monsters/IdleToWalkOrAttackAction.h"

#include <cmath>

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

constexpr float WakeLen = 9.0f;
constexpr float BossWakeLen = 14.0f;
constexpr float AlarmLen = 10.0f;
constexpr float CrowdLen = 7.0f;
constexpr int CrowdSteps = 15;

bool Alive(const PCActor* hero)
{
    return hero != nullptr && hero->Get_HP() > 0.0 && !hero->m_bDie;
}

PCActor* TargetPc(engine::Vector3 from)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->GetTargetPc(from) : nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------ IdleToWalkOrAttackAction

IdleToWalkOrAttackAction::IdleToWalkOrAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                                   float /*fMin*/, float /*fMax*/, eAction eNextAction, float fMaxCheckLen,
                                                   bool /*bThrowLine*/, float fAniSpeed, bool bCollsion,
                                                   std::optional<std::vector<eAction>> arrAction, float fHomming,
                                                   bool /*bGuidLine*/, bool bRotate)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_eNextAction(eNextAction),
      m_fMaxCheckLen(fMaxCheckLen),
      m_bCollsion(bCollsion),
      m_arrAction(std::move(arrAction)),
      m_fHomming(fHomming),
      m_bRotate(bRotate)
{
    m_fTimeScale = fAniSpeed;
    // A first hero only; OnEnter replaces it with the driver's choice for the monster's position.
    if (const MonsterInfo* waves = MonsterInfo::Instance()) {
        pPCActor = waves->pPCActor;
    }
}

// Null when the actor is gone or is another kind of Actor, so callers test it before use.
MonsterActor* IdleToWalkOrAttackAction::Monster() const
{
    return dynamic_cast<MonsterActor*>(m_KrAction->m_pActor.get());
}

void IdleToWalkOrAttackAction::SetSound(const std::string& szPath, float fTime, float fPitch)
{
    // The clip is looked up in the actor's world, so without an actor it is null and OnEnter plays
    // nothing. An fTime above 0 repeats it at that interval; otherwise it plays once per entry.
    Actor* owner = m_KrAction->m_pActor.get();
    m_AC = owner != nullptr ? engine::AudioClip::Find(owner->world(), szPath) : nullptr;
    m_fSoundTime = fTime;
    m_fPitch = fPitch;
}

void IdleToWalkOrAttackAction::PlaySound(eAction eStateID)
{
    EnterStateID = eStateID;
    Sound();
}

void IdleToWalkOrAttackAction::Sound()
{
    Actor* owner = m_KrAction->m_pActor.get();
    if (owner == nullptr) {
        return;
    }
    owner->world().system<engine::ui::UiSystem>().sound().play(m_AC, 1.0f, m_fPitch);
    // OnExit resets EnterStateID to None, and a Sound call that finds it different from m_eStateID
    // books no further repeat.
    if (m_fSoundTime > 0.0f && EnterStateID == m_eStateID) {
        // The state lives in its monster's machine: repeat only while that machine still holds it.
        const engine::Ref<Actor> body(owner);
        const eAction id = m_eStateID;
        IdleToWalkOrAttackAction* self = this;
        Single::Coroutine()->WaitTime(engine::Action<>([body, id, self] {
                                          Actor* monster = body.get();
                                          KrAction* machine = monster != nullptr ? monster->GetAction() : nullptr;
                                          // self is compared as a bare pointer first and used only
                                          // when the machine still returns it for this id.
                                          if (machine != nullptr && machine->GetStateInfo(id) == self) {
                                              self->Sound();
                                          }
                                      }),
                                      m_fSoundTime);
    }
}

void IdleToWalkOrAttackAction::OnEnter(eAction eStateID, int iFrame)
{
    if (m_AC) {
        PlaySound(eStateID);
    }
    LocalAction::OnEnter(eStateID, iFrame);
    MonsterActor* monster = Monster();
    if (m_arrAction && !m_arrAction->empty()) {
        const int last = static_cast<int>(m_arrAction->size()) - 1;
        // The index is fixed on entry and used later by GoRunAction, so it reflects the monster
        // count at this moment, not at waking.
        m_iIndex = VoUtil::RandomRange(0, last);
        MonsterInfo* waves = MonsterInfo::Instance();
        const int count = waves != nullptr ? waves->Get_MonsterCount() : 0;
        if (monster != nullptr) {
            const eMonster kind = monster->m_eMonster;
            if (kind == eMonster::SkeletonKing || kind == eMonster::SkeletonGruntBoss6) {
                // These two keep the last action for when at most 2 monsters are left. With three
                // actions, a count of 2 gives index 2, and 5 draws from 0 to 1; the max keeps a
                // one-action list at index 0.
                m_iIndex = count <= 2 ? last : VoUtil::RandomRange(0, std::max(0, last - 1));
            } else if (kind == eMonster::WraithMageRedBoss || kind == eMonster::OneEyedWizardBoss) {
                // At most 3 monsters give the second action, more give the first; the min holds a
                // one-action list at index 0.
                m_iIndex = std::min(count <= 3 ? 1 : 0, last);
            }
        }
    }
    if (monster == nullptr) {
        return;
    }
    if (eStateID == eAction::Collapse) {
        const engine::Vector3 e = monster->transform().eulerAngles();
        monster->transform().setRotation(engine::Quaternion::Euler(0.0f, e.y, e.z));
        const engine::Vector3 at = monster->GetPosition(false);
        if (engine::SceneObject* dust =
                VoUtil::Get_Clone("Effect/CartoonyBodySlamDragon", nullptr, engine::Vector3(at.x, 0.3f, at.z))) {
            const float scale = monster->m_eMonster == eMonster::BoneDragonBoss ? 3.0f : 1.2f;
            dust->transform().setLocalScale(dust->transform().localScale() * scale);
            monster->world().destroy(*dust, 2.0f);
        }
    }
    monster->ToggleThrowLine(false, eAction::None);
    monster->m_bIsCollision = m_bCollsion;
    // The hero and the step counter start fresh on each entry, so the first neighbour check falls
    // on the 15th step.
    pPCActor = TargetPc(monster->GetPosition(false));
    m_iCheckAroundMobRun = CrowdSteps;
}

void IdleToWalkOrAttackAction::OnFixedUpdate(eAction eStateID)
{
    MonsterInfo* waves = MonsterInfo::Instance();
    // A stop holds the base update too, so nothing in this state advances.
    if (waves != nullptr && waves->m_bStop) {
        return;
    }
    LocalAction::OnFixedUpdate(eStateID);
    MonsterActor* monster = Monster();
    if (monster == nullptr) {
        return;
    }
    const engine::Vector3 me = monster->GetPosition(false);
    // Turning uses the hero chosen in the step before, or on entry; the choice is renewed further
    // down.
    if (const PCActor* hero = pPCActor.get(); hero != nullptr && m_bRotate && monster->IsIdleRotate()) {
        const engine::Vector3 forward = monster->transform().forward();
        const engine::Vector3 toHero = VoMath::GetDirection(me, hero->GetPosition(false), true);
        // m_fHomming is the share of the angle turned per step: at 0.1, an angle of 40 asks for 4
        // degrees now and, from 36, for 3.6 next.
        const float angle = Single::Physics()->GetAngleToPosition(forward, toHero, true) * m_fHomming;
        monster->Rotate(engine::Quaternion::AngleAxis(angle, engine::Vector3::up()) * forward);
    }
    pPCActor = TargetPc(me);
    if (const PCActor* hero = pPCActor.get()) {
        // A hero at 12 wakes a boss but no ordinary monster; the boss also raises the alarm, from
        // its position before the change of state.
        if (VoMath::VectorLen(me, hero->GetPosition(false), true) < (monster->m_bBoss ? BossWakeLen : WakeLen)) {
            GoRunAction();
            if (monster->m_bBoss && waves != nullptr) {
                waves->MobAttckAlarm(me, AlarmLen);
            }
        }
    }
    if (--m_iCheckAroundMobRun <= 0) {
        m_iCheckAroundMobRun = CrowdSteps;
        // Looking at neighbours only every 15 steps keeps this search from running for each idle
        // monster in every step.
        if (waves != nullptr && waves->isAroundMobRun(me, CrowdLen)) {
            GoRunAction();
        }
    }
}

void IdleToWalkOrAttackAction::GoRunAction()
{
    eAction next = eAction::Walk;
    const PCActor* hero = pPCActor.get();
    if (Alive(hero)) {
        // -1 means no length check. Any other value overrides the action list: with 5, a hero at 4
        // gives m_eNextAction and one at 6 gives Walk. A dead or absent hero gives Walk before any
        // of this.
        if (m_fMaxCheckLen != -1.0f) {
            const MonsterActor* monster = Monster();
            const float len = monster != nullptr ? VoMath::VectorLen(monster->GetPosition(false), hero->GetPosition(false), false)
                                                 : 0.0f;
            next = len <= m_fMaxCheckLen ? m_eNextAction : eAction::Walk;
        } else if (m_arrAction && !m_arrAction->empty()) {
            m_KrAction->ChangeToState((*m_arrAction)[static_cast<std::size_t>(m_iIndex)], 0.2f);
            return;
        } else {
            next = m_eNextAction;
        }
    }
    m_KrAction->ChangeToState(next, 0.2f);
}

void IdleToWalkOrAttackAction::OnExit(eAction eStateID, int iFrame)
{
    EnterStateID = eAction::None;
    MonsterActor* monster = Monster();
    // Only BoneDragon is sent away on leaving Collapse; BoneDragonBoss is a separate value and
    // stays.
    if (monster != nullptr && eStateID == eAction::Collapse && monster->m_eMonster == eMonster::BoneDragon) {
        monster->SetPosition(engine::Vector3(99999.0f, 99999.0f, 9999.0f), true, true, 0.1f);
    }
    LocalAction::OnExit(eStateID, iFrame);
    if (monster != nullptr) {
        monster->ToggleThrowLine(false, eAction::None);
        // Collision goes back on even if this state was built with it off.
        monster->m_bIsCollision = true;
    }
}

// ------------------------------------------------------------------------------ IdleToRunOrAttckAction

IdleToRunOrAttckAction::IdleToRunOrAttckAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                               std::vector<eAction> arrAction, bool bNowAttck, float /*_fMin*/,
                                               float /*_fMax*/)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_arrAction(std::move(arrAction)), m_bNowAttck(bNowAttck)
{
    if (const MonsterInfo* waves = MonsterInfo::Instance()) {
        pPCActor = waves->pPCActor;
    }
}

void IdleToRunOrAttckAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    if (Actor* owner = m_KrAction->m_pActor.get()) {
        owner->m_bIsCollision = true;
    }
}

void IdleToRunOrAttckAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    const Actor* owner = m_KrAction->m_pActor.get();
    const PCActor* hero = pPCActor.get();
    // Bosses get no longer range here, and a dead hero still triggers the call, which then chooses
    // Walk.
    if (owner != nullptr && hero != nullptr &&
        VoMath::VectorLen(owner->GetPosition(false), hero->GetPosition(false), true) < WakeLen) {
        GoRunAction();
    }
}

void IdleToRunOrAttckAction::GoRunAction()
{
    const Actor* owner = m_KrAction->m_pActor.get();
    const PCActor* hero = pPCActor.get();
    eAction next = eAction::Walk;
    if (hero != nullptr && hero->Get_HP() > 0.0 && owner != nullptr) {
        const float len = VoMath::VectorLen(owner->GetPosition(false), hero->GetPosition(false), false);
        // The empty test also guards the draw below, whose upper bound would be -1.
        if (len < 1.5f || m_bNowAttck || m_arrAction.empty()) {
            next = eAction::Attck;
        } else {
            next = m_arrAction[static_cast<std::size_t>(VoUtil::RandomRange(0, static_cast<int>(m_arrAction.size()) - 1))];
        }
    }
    m_KrAction->ChangeToState(next, 0.2f);
}

// ------------------------------------------------------------------------------ IdleToMonsterAttck

IdleToMonsterAttck::IdleToMonsterAttck(eAction eStateID, std::string strAnimName, KrAction* krAction, int iDelayTic,
                                       int iDelayTic2, eAction attack, eAction attack2, int attack1Rate,
                                       engine::Action<> act_attack)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_iDelayTic(iDelayTic),
      m_iDelayTic2(iDelayTic2),
      m_iMaxDelayTic(iDelayTic),
      m_iMaxDelayTic2(iDelayTic2),
      m_attack(attack),
      m_attack2(attack2),
      m_attack1Rate(attack1Rate),
      m_actattack(std::move(act_attack))
{
}

void IdleToMonsterAttck::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    m_iDelayTic = m_iMaxDelayTic;
    m_iDelayTic2 = m_iMaxDelayTic2;
    MonsterInfo* waves = MonsterInfo::Instance();
    const int count = waves != nullptr ? waves->Get_MonsterCount() : 1;
    // A lone monster always takes the first attack, without a draw. Otherwise a rate of 70 gives
    // it for draws 0 to 69 and the second attack from 70 up.
    nextAction = count > 1 && VoUtil::RandomRange(0, 99) >= m_attack1Rate ? m_attack2 : m_attack;
    // Runs at the start of the wait, not with the attack itself, and only when the first attack
    // was chosen.
    if (nextAction == m_attack && m_actattack) {
        m_actattack();
    }
}

void IdleToMonsterAttck::OnFixedUpdate(eAction eStateID)
{
    // A reference, so the count-down lands in the chosen member. A delay of 3 changes state in the
    // third step; 1 or less does so in the first.
    int& counter = nextAction == m_attack ? m_iDelayTic : m_iDelayTic2;
    if (counter-- <= 1) {
        LocalAction::OnFixedUpdate(eStateID);
        m_KrAction->ChangeToState(nextAction, 0.2f);
    }
}

void IdleToMonsterAttck::OnExit(eAction eStateID, int iFrame)
{
    LocalAction::OnExit(eStateID, iFrame);
    m_iDelayTic = m_iMaxDelayTic;
    m_iDelayTic2 = m_iMaxDelayTic2;
}
