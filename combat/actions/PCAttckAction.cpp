/*
 * Drives a melee swing from the time of its own clip. Entry picks a direction and arms the sweep,
 * the fixed update lunges and sweeps while the clip is inside a hit window, and the clip's end
 * chooses the follow-up state. The latch between them is bOneAttack: OnEnter sets it and the first
 * enemy struck clears it, so a sweep that hits nobody is tried again on the next step while one
 * that lands is not repeated. Damage comes from the hero's PCActor numbers, and pushing and
 * effects from static helpers that hold no swing state.
 */
#include "combat/actions/PCAttckAction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/RelicStat.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"

namespace {

constexpr float Reach = 3.0f;
constexpr float BossReach = 5.0f;
// Limits only the step into the next attack at the clip's end, not who gets hit, so it can be
// tuned apart from Reach.
constexpr float ComboReach = 3.0f;
// In both tables entry 0 is a filler that Lookup refuses to read. Here grades 1 to 7 give as many
// targets as the grade.
constexpr std::array<int, 8> GradeTargets = {0, 1, 2, 3, 4, 5, 6, 7};
// Jobs 1 to 4 give 2, 3, 4 and 6 targets.
constexpr std::array<int, 5> JobTargets = {0, 2, 3, 4, 6};

void Play(std::string_view sound)
{
    if (SoundManager* manager = SoundManager::Instance()) {
        manager->PlaySound(sound);
    }
}

/// A table entry, or 1 with one log line per value outside the table.
template <std::size_t N>
int Lookup(const std::array<int, N>& table, int index, const char* what)
{
    if (index >= 1 && index < static_cast<int>(N)) {
        return table[static_cast<std::size_t>(index)];
    }
    static WorldStatic<std::set<std::pair<std::string, int>>> logged;
    // The insert succeeds only for a pair not seen before, which keeps a hero that swings again
    // and again from filling the log.
    if (logged.get().insert({what, index}).second) {
        VoUtil::LogError("targets per swing: {0} {1} outside the table, one target", what, index);
    }
    return 1;
}

}  // namespace

PCAttckAction::PCAttckAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAniSpeed, float fStartMove,
                             float fEndMove, float _fAttackSpeed, float _fAngle, int _iAttackCount, float fStartMove2,
                             float fEndMove2, eAction _eNextAction, float _fMinAngle, eSkill _eSkill)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      fStartMoveTime(fStartMove),
      fEndMoveTime(fEndMove),
      fStartMoveTime2(fStartMove2),
      fEndMoveTime2(fEndMove2),
      fAttackSpeed(_fAttackSpeed),
      m_fAttackAniTimeScale(fAniSpeed),
      fCheckAngle(_fAngle),
      fMinAngle(_fMinAngle),
      iAttackMaxCount(_iAttackCount),
      eSkillValue(_eSkill),
      eNextAction(_eNextAction)
{
    // This is the clip's raw speed; OnChangeAnim later replaces it with that speed times the
    // side's attack speed.
    m_fTimeScale = fAniSpeed;
    Init();
}

// Missing player or weapon data leaves an index of 0, which Lookup turns into one target. The job
// is looked up before the main hero test, so a job outside the table is logged for main heroes
// too.
int PCAttckAction::TargetsPerSwing(const PCActor& hero)
{
    const int job = hero.m_pPlayerData != nullptr ? hero.m_pPlayerData->Job : 0;
    const int byJob = Lookup(JobTargets, job, "job");
    if (!hero.m_bHero) {
        return byJob;
    }
    const int grade = hero.m_pPcWeaponData != nullptr ? static_cast<int>(hero.m_pPcWeaponData->Grade) : 0;
    return Lookup(GradeTargets, grade, "weapon grade");
}

float PCAttckAction::SideAttackSpeed(const PCActor& hero)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    float speed = 1.0f;
    if (driver != nullptr) {
        const PcWeaponData& weapon = driver->GetMainPcWeaponData(hero.m_bEnemy);
        // The cap is applied to the unsigned level before the cast to float: speed 1.2 with an
        // increase of 0.01 at level 250 counts as level 100 and gives 2.2 before the buff.
        const std::uint64_t level = std::min<std::uint64_t>(weapon.Get_WeaponLevel(true, hero.m_bEnemy), 100);
        speed = weapon.AttackSpeed + weapon.AttackSpeedIncrease * static_cast<float>(level);
    }
    return speed * VoUtil::Doyouhaveabuff(3, hero.m_bEnemy);
}

// An enemy without a machine is not living either. One flagged dead whose machine has not reached
// Die fails here and goes to the second branch of Sweep.
bool PCAttckAction::Living(Actor& candidate)
{
    KrAction* machine = candidate.GetAction();
    return !candidate.m_bDie && machine != nullptr && machine->m_eStateID != eAction::Die;
}

bool PCAttckAction::KnockBack(const PCActor& hero, Actor& victim)
{
    // The base chance is 0.3, and each relic point adds 0.003, so a relic value of 50 gives 0.45.
    const float chance =
        static_cast<float>(RelicStat::Get_RelicStat(hero.m_bEnemy, eRelic::Relic_AttackKnockback) * 0.3 / 100.0 + 0.3);
    // A monster is knocked back only when its own rule allows it, and then by chance.
    return victim.IsCollision() && VoUtil::RandomTrue(chance);
}

void PCAttckAction::PushBack(const PCActor& hero, Actor& victim, float fMoveSpeed)
{
    if (victim.m_bDie) {
        return;
    }
    KrAction* machine = victim.GetAction();
    if (machine == nullptr) {
        return;
    }
    // Direction and speed are written before the state change, so they are already in place when
    // the Damage state is entered.
    victim.m_vDamageDirection = VoMath::GetDirection(hero.GetPosition(false), victim.GetPosition(false), true);
    machine->m_fDamageMoveSpeed = fMoveSpeed;
    machine->ChangeToState(eAction::Damage, 0.2f);
}

void PCAttckAction::HitEffect(Actor& victim)
{
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    const bool slime = victim.IsMonsterKind(eMonster::Slime);
    engine::SceneObject* effect =
        pool != nullptr ? pool->CreateEffect(slime ? "Effect/GreenBloodSplatDirectional" : "Effect/Hit1") : nullptr;
    if (effect == nullptr) {
        return;
    }
    const engine::Transform& body = victim.transform();
    effect->transform().setPosition(body.position() + engine::Vector3(0.0f, slime ? 0.5f : 1.0f, 0.0f));
    // The spray points to the victim's left or right with equal odds, tilted around its forward
    // axis by up to 45 degrees either way.
    const float roll = static_cast<float>(VoUtil::RandomRange(-45, 45));
    const engine::Vector3 side = VoUtil::RandomTrue(0.5f) ? body.right() * -1.0f : body.right();
    effect->transform().setRotation(engine::Quaternion::LookRotation(engine::Quaternion::AngleAxis(roll, body.forward()) * side));
    // The delayed call holds a Ref and tests it, since the effect may be gone before the second is
    // over.
    const engine::Ref<engine::SceneObject> spark(effect);
    Single::Coroutine()->WaitTime(engine::Action<>([spark] {
                                      if (engine::SceneObject* object = spark.get()) {
                                          object->setActive(false);
                                      }
                                  }),
                                  1.0f);
}

void PCAttckAction::OnEnter(eAction m_eStateID, int iFrame)
{
    // Starting from 0 keeps the last time of an earlier swing out of the skipped-window test in
    // OnFixedUpdate.
    fAniBeforeNormalTime = 0.0f;
    Play("Sword Swing 1_1");
    bOneAttack = true;
    LocalAction::OnEnter(m_eStateID, iFrame);
    pPCActor = m_KrAction->m_PCActor;
    PCActor* hero = pPCActor.get();
    if (hero != nullptr) {
        // Without a target the old vDirection stays, and the hero turns and lunges along that.
        const Actor* target = VoUtil::GetEnemyActor(hero->m_bEnemy, hero->GetPosition(false), {}, -1.0f, false);
        if (target != nullptr) {
            vDirection = VoMath::GetDirection(hero->GetPosition(false), target->GetPosition(false), true);
        }
        hero->StopNavi();
        hero->Rotate(vDirection);
    }
    m_bSound = true;
    iAttackCount = iAttackMaxCount;
    if (eSkillValue == eSkill::LanceShot) {
        // The callback captures nothing of this state, so it does not depend on the swing still
        // running when the second is up.
        Single::Coroutine()->WaitTime(engine::Action<>([] { Play("LanceShot"); }), 1.0f);
    }
}

void PCAttckAction::OnFixedUpdate(eAction /*m_eStateID*/)
{
    const float t = m_KrAction->GetAniNow();
    const float b = fAniBeforeNormalTime;
    // The last two terms catch a step that jumps over a whole window: with a window from 0.30 to
    // 0.35, going from 0.28 to 0.37 still counts. A second window left at -1 and -1 never opens,
    // because clip times start at 0.
    const bool active = (fStartMoveTime < t && t < fEndMoveTime) || (fStartMoveTime2 < t && t < fEndMoveTime2) ||
                        (b < fStartMoveTime && t > fEndMoveTime) || (b < fStartMoveTime2 && t > fEndMoveTime2);
    PCActor* hero = pPCActor.get();
    if (active && hero != nullptr) {
        if (fAttackSpeed > 0.0f) {
            const float step = static_cast<float>(engine::Clock::FixedDeltaTime);
            // The lunge goes on for the whole window, even after the hit, as bOneAttack holds back
            // only the sweep. A speed of 4 with a step of 0.02 moves the hero 0.08.
            hero->SetPosition(vDirection * (fAttackSpeed * step), true, true, 0.1f);
        }
        if (bOneAttack) {
            Sweep();
        }
    }
    fAniBeforeNormalTime = t;
}

void PCAttckAction::Sweep()
{
    // Relies on OnFixedUpdate having checked the hero for null.
    PCActor& hero = *pPCActor.get();
    const VoUtil::ActorDictionary* candidates = VoUtil::GetDicEnemyActor(hero.m_bEnemy);
    if (candidates == nullptr) {
        return;
    }
    int n = TargetsPerSwing(hero);
    VoPhysicsSGT* physics = Single::Physics();
    // A copy: a death inside the loop may change the wave.
    const VoUtil::ActorDictionary list = *candidates;
    // Enemies are taken in the dictionary's order, not by distance, so when more are in reach than
    // n allows, the nearest are not preferred.
    for (const auto& [id, ref] : list) {
        Actor* c = ref.get();
        if (c == nullptr) {
            continue;
        }
        if (Living(*c)) {
            if (m_bSound) {
                Play("Metal Weapon Hit Metal 1_1");
                m_bSound = false;
            }
            const float reach = c->IsBoss() ? BossReach : Reach;
            const engine::Vector3 from = hero.GetPosition(false);
            const engine::Vector3 to = c->GetPosition(false);
            if (VoMath::VectorLen(from, to, true) > reach) {
                continue;
            }
            engine::Vector3 dir = VoMath::GetDirection(from, to, true);
            engine::Vector3 forward = hero.transform().forward();
            // Height is removed from both vectors, so a taller or raised enemy does not fall
            // outside the angle.
            dir.y = 0.0f;
            forward.y = 0.0f;
            const float a = physics->GetAngleToPosition(dir, forward, false);
            // The check is symmetric, and -1 turns it off.
            if (fCheckAngle != -1.0f && std::fabs(a) > fCheckAngle) {
                continue;
            }
            // This limit is signed and cuts one side only; -999 turns it off. A check angle of 90
            // with a minimum of -30 accepts -30 to 90.
            if (fMinAngle != -999.0f && a < fMinAngle) {
                continue;
            }
            bOneAttack = false;
            bool critical = false;
            double damage = hero.GetAttack(critical, c, true);
            if (eSkillValue != eSkill::None) {
                damage = hero.GetSkillAttack(eSkill::LanceShot);
            }
            // A skill hit pushes without a roll. The push comes before the damage because PushBack
            // ignores an enemy already flagged dead, which a killing blow could make it.
            if (eSkillValue != eSkill::None || KnockBack(hero, *c)) {
                PushBack(hero, *c, 0.0f);
            }
            HitEffect(*c);
            c->SetDamege(damage, critical, 0.0, &hero, "", true, true, eMonsterType::None);
            // Only enemies actually struck use up the budget; those out of reach or angle do not.
            if (--n <= 0) {
                return;
            }
        } else if (c->m_bDie && c->gameObject().activeSelf()) {
            // Moves an enemy that is flagged dead and still shown into Die if its machine is in
            // another state.
            if (KrAction* machine = c->GetAction(); machine != nullptr && machine->m_eStateID != eAction::Die) {
                machine->ChangeToState(eAction::Die, 0.2f);
            }
        }
    }
}

void PCAttckAction::OnEndAnim(eAction m_eStateID, int iFrame)
{
    // While the count is above 0 the state stays, and neither the base handler nor a follow-up
    // runs.
    if (iAttackCount > 0) {
        return;
    }
    LocalAction::OnEndAnim(m_eStateID, iFrame);
    const PCActor* hero = pPCActor.get();
    if (eNextAction != eAction::None && hero != nullptr) {
        const Actor* target = VoUtil::GetEnemyActor(hero->m_bEnemy, hero->GetPosition(false), {}, -1.0f, false);
        if (target != nullptr && VoMath::VectorLen(hero->GetPosition(false), target->GetPosition(false), true) <= ComboReach) {
            m_KrAction->ChangeToState(eNextAction, 0.2f);
            // Returning here keeps the change to Idle below from overriding the combo.
            return;
        }
    }
    m_KrAction->ChangeToState(eAction::Idle, 0.2f);
}

void PCAttckAction::OnChangeAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    pPCActor = m_KrAction->m_PCActor;
    if (const PCActor* hero = pPCActor.get()) {
        // Starts from the kept base speed, not from m_fTimeScale, so repeated clip changes do not
        // compound, and a new weapon level or buff counts from the next change.
        m_fTimeScale = m_fAttackAniTimeScale * SideAttackSpeed(*hero);
    }
}

void PCAttckAction::OnExit(eAction m_eStateID, int iFrame)
{
    LocalAction::OnExit(m_eStateID, iFrame);
    if (const PCActor* hero = pPCActor.get(); hero != nullptr && hero->m_pNavi && hero->m_pNavObstacle) {
        hero->m_pNavObstacle->setEnabled(false);
    }
}
