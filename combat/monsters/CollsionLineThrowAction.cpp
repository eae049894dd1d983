/*
 * Flies a projectile on three countdown timers that OnEnter reloads and each physics step runs
 * down, and settles what happens when it meets something. The constructor hands the projectile
 * three lambdas, so its hit test calls back into the Check methods here. A hit ends the shot
 * either by switching its object inactive or by moving the machine to ActiveOff. The methods find
 * the projectile through Shot(), which can return null, so each caller tests it first.
 */
#include "combat/monsters/CollsionLineThrowAction.h"

#include <algorithm>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/ProjectileHits.h"
#include "data/RelicStat.h"
#include "engine/core/Clock.h"
#include "engine/ui/TweenRotation.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/VoUtil.h"

namespace {

constexpr float FlinchChance = 0.3f;
constexpr float MonsterEffectHeight = 0.65f;
constexpr float HeroEffectHeight = 1.0f;

}  // namespace

CollsionLineThrowAction::CollsionLineThrowAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                                 float fAcceleratio, float fTrunTime, float fDelay)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_fAcceleratio(fAcceleratio),
      m_fAccumAcceleratio(fAcceleratio), m_fTrunTime(fTrunTime), m_fAccumTrunTime(fTrunTime), m_fDelay(fDelay),
      m_fAccumDelay(fDelay)
{
    // A projectile object holds one shot component, the machine's own: kept, not looked up every step.
    m_shot = m_KrAction != nullptr ? m_KrAction->GetActor<WeaponActor>() : nullptr;
    if (WeaponActor* shot = Shot()) {
        // The lambdas capture this as a raw pointer, so the callbacks may be called only while
        // this state object lives.
        shot->m_actionCollision = [this](const engine::PhysicsHit& hit) { CheckCollision(hit); };
        shot->m_actionMonsterCollision = [this](MonsterCollsionInfo& info) { CheckMonsterCollision(info); };
        shot->m_actionPcCollision = [this](double damage, bool effect, bool visible, PCActor* hero) {
            CheckPcCollision(damage, effect, visible, hero);
        };
    }
}

WeaponActor* CollsionLineThrowAction::Shot() const
{
    return m_shot.get();
}

void CollsionLineThrowAction::OnEnter(eAction m_eStateID, int iFrame)
{
    // Each entry starts from full timers. Without the reload, a second flight would skip the delay
    // and begin at full speed and full homing.
    m_fAccumAcceleratio = m_fAcceleratio;
    m_fAccumTrunTime = m_fTrunTime;
    m_fAccumDelay = m_fDelay;
    LocalAction::OnEnter(m_eStateID, iFrame);
}

void CollsionLineThrowAction::OnFixedUpdate(eAction m_eStateID)
{
    LocalAction::OnFixedUpdate(m_eStateID);
    const float step = static_cast<float>(engine::Clock::FixedDeltaTime);
    // All three timers run from entry, so the ramps advance during the delay too. With a 2 s speed
    // ramp and a 1 s delay, the shot first moves at ratio 1 - 1/2 = 0.5.
    m_fAccumAcceleratio -= step;
    m_fAccumTrunTime -= step;
    m_fAccumDelay -= step;
    float speedRatio = 1.0f;
    // The zero test avoids a division by zero. Once the timer drops below zero the ratio stays at
    // the 1.0 set above.
    if (m_fAcceleratio != 0.0f && m_fAccumAcceleratio >= 0.0f) {
        speedRatio = 1.0f - m_fAccumAcceleratio / m_fAcceleratio;
    }
    float hommingRatio = 1.0f;
    if (m_fTrunTime != 0.0f) {
        // The timer keeps falling after the turn time is over, so the clamp is needed: with a turn
        // time of 2 and a timer of -1 the raw value would be 1.5.
        hommingRatio = std::clamp(1.0f - m_fAccumTrunTime / m_fTrunTime, 0.0f, 1.0f);
    }
    if (m_fAccumDelay <= 0.0f) {
        if (WeaponActor* shot = Shot()) {
            shot->SetDirctionMovePosition(speedRatio, hommingRatio);
        }
    }
}

void CollsionLineThrowAction::StopSpin(WeaponActor& shot)
{
    if (engine::ui::TweenRotation* spin = shot.gameObject().getComponent<engine::ui::TweenRotation>()) {
        spin->setEnabled(false);
    }
}

void CollsionLineThrowAction::CheckCollision(const engine::PhysicsHit& pHit)
{
    WeaponActor* shot = Shot();
    if (shot == nullptr) {
        return;
    }
    if (pHit.tag == "MoveObejct" || shot->IsNowActiveOff()) {
        // These two kinds go through the ActiveOff state instead of vanishing at once, so their
        // spin has to be stopped first. Both branches still show the effect.
        if (shot->m_eWeapon == eWeapon::PoisonBall01 || shot->m_eWeapon == eWeapon::WinterPoisonBall01) {
            StopSpin(*shot);
            m_KrAction->ChangeToState(eAction::ActiveOff, 0.2f);
        } else {
            shot->gameObject().setActive(false);
        }
        EffectShow(pHit.point);
        return;
    }
    StopSpin(*shot);
    m_KrAction->ChangeToState(eAction::ActiveOff, 0.2f);
}

void CollsionLineThrowAction::EffectShow(engine::Vector3 vPos)
{
    WeaponActor* shot = Shot();
    const engine::SceneObject* effect = shot != nullptr ? shot->m_goImpactEffect.get() : nullptr;
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (effect == nullptr || pools == nullptr) {
        return;
    }
    pools->CrateImpactEffect(effect->name(), effect, vPos, engine::Quaternion::LookRotation(shot->transform().forward()));
}

void CollsionLineThrowAction::CheckMonsterCollision(MonsterCollsionInfo& pInfo)
{
    WeaponActor* shot = Shot();
    Actor* target = pInfo.hit.get();
    if (shot == nullptr || target == nullptr) {
        return;
    }
    Actor* launcher = ProjectileHits::Launcher(*shot);
    KrAction* launcherMachine = launcher != nullptr ? launcher->GetAction() : nullptr;
    // The hero comes from the launcher's machine when it has one, otherwise from the launcher
    // itself if that is a hero. It stays null when the launcher is gone, and the code below allows
    // for that.
    PCActor* hero = launcherMachine != nullptr ? launcherMachine->m_PCActor.get() : dynamic_cast<PCActor*>(launcher);

    bool flinch = !target->m_bDie;
    if (flinch) {
        // IsCollision runs the monster's knock-back bookkeeping, so it is asked even when the shot cannot knock back.
        MonsterActor* monster = dynamic_cast<MonsterActor*>(target);
        // A target that is not a monster can always flinch. A guarding monster cannot, and the
        // short circuit means IsCollision is not called for it.
        flinch = monster == nullptr || (!monster->Defence && monster->IsCollision());
    }
    if (flinch && !shot->m_bNotNackBack) {
        float chance = FlinchChance;
        if (hero != nullptr) {
            // The relic value is a percentage of the base chance, not points added to it: a value
            // of 50 gives 0.3 + 50 * 0.3 / 100 = 0.45.
            chance += static_cast<float>(RelicStat::Get_RelicStat(hero->m_bEnemy, eRelic::Relic_AttackKnockback)) *
                      FlinchChance / 100.0f;
        }
        if (VoUtil::RandomTrue(chance) && !target->m_bDie) {
            ProjectileHits::KnockBack(*target, shot->transform().position(), -1.0f);
        }
    }

    bool critical = false;
    const double attack = hero != nullptr ? hero->GetAttack(critical, target, false) : 0.0;
    double damage = attack;
    // A positive preset damage replaces the hero's rolled attack, and the critical flag from that
    // roll is dropped with it. With neither a hero nor a preset, the hit is still passed on with
    // damage 0.
    if (pInfo.m_iAttack > 0.0) {
        damage = pInfo.m_iAttack;
        critical = false;
    }
    ProjectileHits::Hit(*target, damage, critical, launcher);
    EffectShow(target->transform().position() + engine::Vector3(0.0f, MonsterEffectHeight, 0.0f));
    if (!pInfo.bRebound) {
        shot->gameObject().setActive(false);
    }
}

void CollsionLineThrowAction::CheckPcCollision(double iDamege, bool bEffect, bool bVisible, PCActor* pPCActor)
{
    WeaponActor* shot = Shot();
    if (pPCActor == nullptr || shot == nullptr) {
        return;
    }
    pPCActor->SetDamege(iDamege, false, 0.0, shot->GetMobActor(), "", true, true, eMonsterType::None);
    if (bEffect) {
        EffectShow(pPCActor->transform().position() + engine::Vector3(0.0f, HeroEffectHeight, 0.0f));
    }
    // The caller decides whether the shot survives: false switches the object off, true keeps it
    // flying.
    shot->gameObject().setActive(bVisible);
}
