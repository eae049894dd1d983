/*
 * Makes a projectile follow the hero and release one shock wave after a delay. OnEnter takes the
 * hero from the wave manager and turns the delay into physics steps; OnFixedUpdate moves the shot
 * onto him, counts down and calls Push, which knocks back and damages the targets around it.
 */
#include "combat/monsters/NowPushAttackAction.h"

#include <cmath>
#include <vector>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "combat/monsters/ProjectileHits.h"
#include "engine/core/Clock.h"
#include "framework/MainToIngameBase.h"

namespace {

constexpr float PushReach = 4.0f;
constexpr float PushSpeed = 25.0f;

// Without a driver the mode reads as Main, so the modes at entry and at the push can still be
// compared.
eGameMode CurrentMode()
{
    const MainToIngameBase* driver = MainToIngameBase::Current();
    return driver != nullptr ? driver->m_eGameMode : eGameMode::Main;
}

}  // namespace

NowPushAttackAction::NowPushAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fPushTime)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_fPushTime(fPushTime)
{
}

WeaponActor* NowPushAttackAction::Shot() const
{
    return m_KrAction != nullptr ? m_KrAction->GetActor<WeaponActor>() : nullptr;
}

void NowPushAttackAction::OnEnter(eAction m_eStateID, int iFrame)
{
    // Reset before the early return, so an entry without a hero leaves no push pending from an
    // earlier one.
    m_iPushTicLeft = -1;
    const MonsterInfo* waves = MonsterInfo::Instance();
    PCActor* hero = waves != nullptr ? waves->pPCActor.get() : nullptr;
    if (hero == nullptr) {
        return;
    }
    pPCActor = hero;
    LocalAction::OnEnter(m_eStateID, iFrame);
    // Counted in physics steps of game time, so a time scale of 0 only holds the push back (a wall-clock
    // delay divided by the scale would never come).
    const double step = engine::Clock::FixedDeltaTime;
    // The small tolerance absorbs rounding: 0.3 s held as a float, divided by a 0.02 s step, is
    // slightly above 15, and a bare ceil would give 16. A time of 0 gives 0 and pushes in the
    // first step.
    m_iPushTicLeft = static_cast<int>(std::ceil(m_fPushTime / step - 1e-3));
    m_eEnterMode = CurrentMode();
}

void NowPushAttackAction::OnFixedUpdate(eAction m_eStateID)
{
    WeaponActor* shot = Shot();
    PCActor* hero = pPCActor.get();
    if (shot != nullptr && hero != nullptr) {
        shot->transform().setPosition(hero->transform().position());
    }
    LocalAction::OnFixedUpdate(m_eStateID);
    if (m_iPushTicLeft < 0) {
        return;
    }
    m_iPushTicLeft -= 1;
    if (m_iPushTicLeft > 0) {
        return;
    }
    m_iPushTicLeft = -1;
    if (shot != nullptr && hero != nullptr && CurrentMode() == m_eEnterMode) {
        Push(*shot, *hero);
    }
}

void NowPushAttackAction::Push(WeaponActor& shot, PCActor& hero)
{
    const VoUtil::ActorDictionary* targets = ProjectileHits::Targets(shot);
    if (targets == nullptr) {
        return;
    }
    // The sweep runs over a copy, so a hit that changes the target list cannot upset the loop.
    std::vector<engine::Ref<Actor>> list;
    for (const auto& [id, target] : *targets) {
        list.push_back(target);
    }
    const engine::Vector3 at = shot.transform().position();
    const engine::Vector3 from = hero.transform().position();
    for (const engine::Ref<Actor>& ref : list) {
        Actor* target = ref.get();
        if (!ProjectileHits::Qualifies(target) || engine::Vector3::Distance(at, target->transform().position()) > PushReach) {
            continue;
        }
        // Bosses keep their place but are still hit below.
        if (!target->IsBoss()) {
            ProjectileHits::KnockBack(*target, from, PushSpeed);
        }
        bool critical = false;
        const double damage = std::trunc(hero.GetAttack(critical, target, true));
        ProjectileHits::Hit(*target, damage, critical, ProjectileHits::Launcher(shot));
    }
}
