/*
 * Runs a ranged attack as a countdown of physics steps. Entry turns the first timing gap into
 * steps, picks a target and stores its position; each fixed update counts down, and at zero loads
 * the next gap and launches a shot. When the clip ends, a hero goes to Idle, while a monster
 * replays the clip and repeats the entry until its plays are used up, then changes state. Gaps are
 * divided by the clip speed at the moment they are loaded, so a later speed change does not alter
 * a countdown already running.
 */
#include "combat/monsters/BowAttackAction.h"

#include <climits>

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/VoUtil_Data.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

namespace {

// Counting down one per step from here does not reach zero within a play, so this value blocks
// further shots without a separate flag.
constexpr int NoShotLeft = INT_MAX;
// In force only between an exit and the next entry, where Enter replaces it with a real gap.
constexpr int LeftState = 1000000;
constexpr float HeroShotHoming = 20.0f;

}  // namespace

BowAttackAction::BowAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fScale, int iAttackTic,
                                 bool bMob, int iCount, std::vector<int> arrCrateTiming, float fForceEndAni, bool bTarget)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_iAttackTic(iAttackTic),
      m_bMob(bMob),
      m_iMaxCount(iCount),
      m_iCount(iCount),
      m_arrCrateTiming(std::move(arrCrateTiming)),
      m_fAttackAniTimeScale(fScale),
      m_fForceEndAni(fForceEndAni),
      m_bTarget(bTarget)
{
    m_fTimeScale = fScale;
    iCrateIndex = 0;
    Init();
}

// The default case leaves fRotate untouched, so the caller must initialise it; HeroShot passes in
// 0.
eWeapon BowAttackAction::GetPcWeapon(ePcWeapon weapon, float& fRotate)
{
    switch (weapon) {
    case ePcWeapon::Bow_Wooden: fRotate = 90.0f; return eWeapon::Arrow;
    case ePcWeapon::Dagger_Iron: fRotate = 0.0f; return eWeapon::Dagger;
    case ePcWeapon::Metal_Gun:
    case ePcWeapon::PhilipeGun: fRotate = 0.0f; return eWeapon::Gun;
    case ePcWeapon::Wand_Wing:
    case ePcWeapon::RiennaWand:
    case ePcWeapon::SienaWand: fRotate = 0.0f; return eWeapon::Wand;
    case ePcWeapon::JulietBook: fRotate = 0.0f; return eWeapon::EpicWeaponMissile;
    default: return eWeapon::Arrow;
    }
}

// A faster clip gets fewer steps, which keeps the shot at the same point of the motion: a gap of
// 30 at speed 1.5 is 20 steps, and 25 at speed 2 is 12.5, cut to 12. The clip speed must not be
// zero.
int BowAttackAction::Marks(int gap) const
{
    return static_cast<int>(static_cast<float>(gap) / m_fTimeScale);
}

// Starts from the base speed m_fAttackAniTimeScale each time, not from the current m_fTimeScale,
// so speed factors do not pile up over repeated clip changes. Without a combat driver a hero's
// weapon factor is 1.
void BowAttackAction::OnChangeAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnChangeAnim(eStateID, iFrame);
    pPCActor = m_KrAction->GetActor<PCActor>();
    if (const PCActor* hero = pPCActor.get()) {
        MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
        const float speed = driver != nullptr ? driver->GetMainPcWeaponData(hero->m_bEnemy).GetAttackSpeed(hero->m_bHero, hero->m_bEnemy)
                                              : 1.0f;
        m_fTimeScale = m_fAttackAniTimeScale * speed * VoUtil::Doyouhaveabuff(3, hero->m_bEnemy);
    } else if (const MonsterActor* monster = monsterstate::Mob(*m_KrAction)) {
        m_fTimeScale = monster->GetWaveAttackSpeed() * m_fAttackAniTimeScale;
    }
}

void BowAttackAction::OnEnter(eAction eStateID, int iFrame)
{
    Enter();
    LocalAction::OnEnter(eStateID, iFrame);
}

// Runs on state entry and again before each monster replay, so every play aims afresh. It must
// leave m_iCount alone, because OnEndAnim uses that count to decide when the replays stop.
void BowAttackAction::Enter()
{
    m_bShot = false;
    pEnemyActor = nullptr;
    iCrateIndex = 0;
    pPCActor = m_KrAction->GetActor<PCActor>();
    m_iArrowCrateTime = Marks(m_arrCrateTiming.empty() ? m_iAttackTic : m_arrCrateTiming[0]);
    // Entry 0 of the timing list was used just above, so the first shot loads entry 1.
    iCrateIndex = 1;
    engine::Vector3 d;
    Actor* owner = m_KrAction->m_pActor.get();
    if (m_bMob) {
        // For a monster this field is reused: the owner lookup above is replaced by the hero it
        // will shoot at.
        pPCActor = monsterstate::TargetPc(m_KrAction->GetPosition());
        MonsterActor* monster = monsterstate::Mob(*m_KrAction);
        if (const PCActor* hero = pPCActor.get(); hero != nullptr && monster != nullptr) {
            // Runs before m_vTarget is updated, so the hero's position is passed as an argument;
            // m_vTarget still holds the aim of the previous play here.
            MobEntry(*monster, hero->GetPosition(false));
            // Stays off for the play; OnEndAnim turns it back on.
            monster->m_bIsCollision = false;
            m_vTarget = hero->GetPosition(false);
            d = VoMath::GetDirection(monster->GetPosition(false), m_vTarget, true);
        }
    } else if (PCActor* hero = pPCActor.get()) {
        pEnemyActor = VoUtil::GetEnemyActor(hero->m_bEnemy, hero->GetPosition(false), {}, -1.0f, false);
        if (const Actor* enemy = pEnemyActor.get()) {
            m_vTarget = enemy->GetPosition(false);
            d = VoMath::GetDirection(hero->GetPosition(false), m_vTarget, true);
        }
        hero->StopNavi();
    }
    // Without a target the owner keeps its facing.
    if (m_bTarget && owner != nullptr && d != engine::Vector3{}) {
        owner->Rotate(d);
    }
}

void BowAttackAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    if (!m_bRealStart) {
        return;
    }
    if (m_fForceEndAni != -1.0f && m_KrAction->GetAniNow() >= m_fForceEndAni) {
        // The update carries on after an early end. If a replay was started, Enter has already
        // reloaded the countdown, and the decrement below counts toward the new play.
        OnEndAnim(m_KrAction->m_eStateID, 0);
    }
    // A countdown of N fires on the Nth counted step; a value of 1 or less fires on the very next
    // one.
    --m_iArrowCrateTime;
    MonsterActor* monster = m_bMob ? monsterstate::Mob(*m_KrAction) : nullptr;
    if (monster != nullptr) {
        monster->ToggleThrowLine(false, eStateID);
    }
    if (m_iArrowCrateTime > 0) {
        return;
    }
    m_bShot = true;
    const bool more = !m_arrCrateTiming.empty() && iCrateIndex < static_cast<int>(m_arrCrateTiming.size());
    // Gaps are relative to the previous shot: {10, 15} at speed 1 fires on steps 10 and 25.
    // Loading happens before launching, so the early return of the callback cannot skip it, and a
    // launched pattern sees iCrateIndex already advanced (2 at the first shot).
    m_iArrowCrateTime = more ? Marks(m_arrCrateTiming[static_cast<std::size_t>(iCrateIndex)]) : NoShotLeft;
    ++iCrateIndex;
    if (m_actionCrate) {
        m_actionCrate(m_vTarget);
        return;
    }
    if (!m_bMob) {
        if (PCActor* hero = pPCActor.get()) {
            HeroShot(*hero);
        }
    } else if (monster != nullptr) {
        MobShot(*monster);
    }
}

void BowAttackAction::HeroShot(PCActor& hero)
{
    const int passThrough = hero.m_pPlayerData != nullptr ? hero.m_pPlayerData->Job : 0;
    float fRotate = 0.0f;
    const eWeapon kind = GetPcWeapon(hero.m_pPcWeaponData != nullptr ? hero.m_pPcWeaponData->PCWeapon : ePcWeapon::None, fRotate);
    const float speed = hero.m_pPcWeaponData != nullptr ? hero.m_pPcWeaponData->ThrowSpeed : 0.0f;
    WeaponActor* shot = monsterstate::Take(kind);
    // A failed take clears the remembered projectile, whereas Fire keeps the previous one.
    pWeapon = shot != nullptr ? &shot->gameObject() : nullptr;
    if (shot == nullptr) {
        return;
    }
    // Multiplying on the right pitches the projectile about the hero's own sideways axis. This
    // turns only the model, by 90 degrees for the wooden bow; the flight direction passed below is
    // still the hero's forward.
    const engine::Quaternion rotation = hero.transform().rotation() * engine::Quaternion::Euler(fRotate, 0.0f, 0.0f);
    shot->SetStartPosition(hero.GetCrateBone(false).position(), rotation, hero.transform().forward(), *m_KrAction, speed, nullptr,
                           false, pEnemyActor.get(), 0, 0, passThrough, 0.0, HeroShotHoming, false, false);
}

// A hero leaves after a single play whatever m_iCount says; only monsters use the count.
void BowAttackAction::OnEndAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    if (!m_bMob) {
        m_KrAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        return;
    }
    MonsterActor* monster = monsterstate::Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    monster->m_bIsCollision = true;
    if (monster->m_eMonster == eMonster::SkeletonFireMage) {
        if (engine::SceneObject* flame = pWeapon.get()) {
            flame->setActive(false);
        }
    }
    // With three plays the count goes 3 to 2 and 2 to 1, replaying both times, then reaches 0 and
    // leaves. It is refilled here because Enter does not reset it for the next entry.
    if (--m_iCount <= 0) {
        m_iCount = m_iMaxCount;
        const eMonster kind = monster->m_eMonster;
        if (kind == eMonster::SkeletonGruntBoss || kind == eMonster::SkeletonGruntBoss6 || kind == eMonster::SkeletonGrunt2) {
            m_KrAction->ChangeToState(eAction::AttackEnd, 0.2f);
        } else if (!m_KrAction->ChangeToState(eAction::Walk, 0.2f)) {
            // Idle is the fallback when the change to Walk is refused.
            m_KrAction->ChangeToState(eAction::Idle, 0.2f);
        }
        return;
    }
    m_KrAction->PlayAnimation();
    m_KrAction->m_bEndAniCallback = true;
    // The state is not left for a replay, so the entry work is called directly to reload the
    // countdown, clear m_bShot and take the hero's new position.
    Enter();
}

void BowAttackAction::OnExit(eAction eStateID, int iFrame)
{
    const MonsterActor* monster = m_bMob ? monsterstate::Mob(*m_KrAction) : nullptr;
    // If this kind is interrupted before its shot, the projectile still held in pWeapon is hidden;
    // after a shot it is left alone to fly on.
    if (monster != nullptr && monster->m_eMonster == eMonster::SkeletonProArcher2 && !m_bShot) {
        if (engine::SceneObject* arrow = pWeapon.get()) {
            arrow->setActive(false);
        }
    }
    LocalAction::OnExit(eStateID, iFrame);
    m_iArrowCrateTime = LeftState;
}

// When no projectile is returned, pWeapon keeps the earlier one and the caller receives null.
WeaponActor* BowAttackAction::Fire(eWeapon kind, engine::Vector3 pos, engine::Quaternion rotation, engine::Vector3 direction,
                                   float speed, const monsterstate::Launch& how)
{
    WeaponActor* shot = monsterstate::Shoot(kind, pos, rotation, direction, *m_KrAction, speed, how);
    if (shot != nullptr) {
        pWeapon = &shot->gameObject();
    }
    return shot;
}
