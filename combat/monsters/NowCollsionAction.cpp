/*
 * Deals a standing projectile's area damage from the physics step. OnEnter arms the shot's
 * m_bOneCollsionCheck and loads the counters; each step then either sweeps at once or runs a
 * countdown that ends in a monster's blast or a hero's wave. The flag lives on the shot, and both
 * sweeps lower it on a hit, which blocks further sweeps until a wave arms it again.
 */
#include "combat/monsters/NowCollsionAction.h"

#include <vector>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "combat/monsters/ProjectileHits.h"
#include "engine/core/Clock.h"
#include "framework/VoMath.h"

namespace {

// Compared exactly, which works because OnEnter copies the tic time unchanged and the branch for
// it does no counting down.
constexpr float AtOnce = -1.0f;
constexpr float AtOnceReach = 1.5f;
constexpr float MonsterBlastReach = 2.8f;
constexpr double MonsterBlastDamage = 100.0;

/// A copy of the target list, so that hits that end a wave cannot disturb the sweep.
std::vector<engine::Ref<Actor>> TargetList(const WeaponActor& shot)
{
    std::vector<engine::Ref<Actor>> out;
    if (const VoUtil::ActorDictionary* targets = ProjectileHits::Targets(shot)) {
        for (const auto& [id, target] : *targets) {
            out.push_back(target);
        }
    }
    return out;
}

}  // namespace

NowCollsionAction::NowCollsionAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fTicTime,
                                     int iAttackCount, float fDamageMoveSpeed, float fReTime)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_fTicTime(fTicTime), m_fDamageMoveSpeed(fDamageMoveSpeed),
      m_fReTime(fReTime), m_iAttackCount(iAttackCount)
{
}

WeaponActor* NowCollsionAction::Shot() const
{
    return m_KrAction != nullptr ? m_KrAction->GetActor<WeaponActor>() : nullptr;
}

void NowCollsionAction::OnEnter(eAction m_eStateID, int iFrame)
{
    if (WeaponActor* shot = Shot()) {
        shot->m_bOneCollsionCheck = true;
    }
    LocalAction::OnEnter(m_eStateID, iFrame);
    m_iAccumAttackCount = m_iAttackCount;
    m_fAccumTicTime = m_fTicTime;
}

void NowCollsionAction::OnFixedUpdate(eAction m_eStateID)
{
    LocalAction::OnFixedUpdate(m_eStateID);
    WeaponActor* shot = Shot();
    if (shot == nullptr) {
        return;
    }
    if (m_fAccumTicTime == AtOnce) {
        HitAtOnce(*shot);
        return;
    }
    m_fAccumTicTime -= static_cast<float>(engine::Clock::FixedDeltaTime);
    if (m_fAccumTicTime > 0.0f) {
        return;
    }
    m_fAccumTicTime = m_fTicTime;
    // A monster's shot repeats on each tic: neither the flag nor the wave count limits it, and the
    // wave manager's hero is its only target.
    if (shot->GetMobActor() != nullptr) {
        const MonsterInfo* waves = MonsterInfo::Instance();
        PCActor* hero = waves != nullptr ? waves->pPCActor.get() : nullptr;
        if (hero != nullptr && VoMath::VectorLen(shot->transform().position(), hero->transform().position(), true) <=
                                   MonsterBlastReach) {
            ProjectileHits::Hit(*hero, MonsterBlastDamage, false, nullptr);
        }
        return;
    }
    HitWave(*shot);
}

void NowCollsionAction::HitAtOnce(WeaponActor& shot)
{
    if (!shot.m_bOneCollsionCheck) {
        return;
    }
    const engine::Vector3 at = shot.transform().position();
    for (const engine::Ref<Actor>& ref : TargetList(shot)) {
        Actor* target = ref.get();
        if (!ProjectileHits::Qualifies(target) || engine::Vector3::Distance(at, target->transform().position()) > AtOnceReach) {
            continue;
        }
        // Lowered inside the loop without leaving it, so the other targets in reach are still hit
        // in this same sweep.
        shot.m_bOneCollsionCheck = false;
        ProjectileHits::Hit(*target, shot.m_iAttack, false, ProjectileHits::Launcher(shot));
    }
}

void NowCollsionAction::HitWave(WeaponActor& shot)
{
    if (!shot.m_bOneCollsionCheck) {
        return;
    }
    const engine::Vector3 at = shot.transform().position();
    const float reach = shot.CollsionLen();
    for (const engine::Ref<Actor>& ref : TargetList(shot)) {
        Actor* target = ref.get();
        if (!ProjectileHits::Qualifies(target) || VoMath::VectorLen(at, target->transform().position(), true) > reach) {
            continue;
        }
        ProjectileHits::KnockBack(*target, at, m_fDamageMoveSpeed);
        shot.m_bOneCollsionCheck = false;
        ProjectileHits::Hit(*target, shot.m_iAttack, false, ProjectileHits::Launcher(shot));
    }
    if (shot.m_bOneCollsionCheck) {
        return;  // nobody was in reach: the wave is not used up
    }
    // With a count of 3, the first two waves that hit leave 2 and 1 and arm the shot again; the
    // third leaves 0 and returns with the flag down, so later tics do nothing.
    m_iAccumAttackCount -= 1;
    if (m_iAccumAttackCount < 1) {
        return;
    }
    // Replaces the tic time that OnFixedUpdate has just reloaded, so a wave that hit is followed
    // after m_fReTime, while one that missed is tried again after m_fTicTime.
    m_fAccumTicTime = m_fReTime;
    shot.m_bOneCollsionCheck = true;
}
