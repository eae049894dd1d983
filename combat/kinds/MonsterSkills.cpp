/*
 * Runs three monster states: summoning, healing and a timed attack buff. Summoning and healing do
 * their work inside the state, where a one-shot flag is armed on entry or exit and spent by a
 * fixed step. The buff outlasts its state, so entry hands TimeUpdate to the shared coroutine
 * scheduler, which calls it until the end time passes; the destructor takes it off the list if
 * that has not happened yet. The MonsterInfo singleton supplies the wave's count and its heal
 * target, and takes in summoned monsters.
 */
#include "combat/kinds/MonsterSkills.h"

#include <cmath>
#include <limits>

#include "combat/actions/KrAction.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "framework/MonoSingleton.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"

namespace {

constexpr float Fade = 0.2f;
constexpr float SummonHeight = 0.25f;
constexpr float SummonSpread = 0.8f;
constexpr double RoarSeconds = 20.0;
constexpr float HealBefore = 0.7f;

float StepTime() { return static_cast<float>(engine::Clock::FixedDeltaTime); }

/// Toward zero into a 32-bit integer, saturating at its limits (NaN gives 0).
int Truncate32(double value)
{
    // NaN has to go first: it compares false with both limits and would otherwise reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // Converting a double outside the int range is undefined behaviour in C++, so both ends are
    // cut off before the cast.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Asks IsNull before Instance, so clean-up code gets null when there is no scheduler instead of
// requesting one.
VoCoroutineSGT* Scheduler() { return MonoSingleton<VoCoroutineSGT>::IsNull() ? nullptr : MonoSingleton<VoCoroutineSGT>::Instance(); }

}  // namespace

// ---------------------------------------------------------------------------------------------- SummonsAction

SummonsAction::SummonsAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fSummonTime, float fMin,
                             float fMax, eAction eNextAction, std::optional<std::vector<std::string>> arrSummonsList, int iCount)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_eNextAction(eNextAction),
      m_fSummonTime(fSummonTime),
      m_fMin(fMin),
      m_fMax(fMax),
      m_arrSummonsList(std::move(arrSummonsList)),
      m_iCount(iCount)
{
    Init();
}

// Null when the machine is missing, its actor is gone or the actor is not a MonsterActor; callers
// then skip the cap and the summon.
MonsterActor* SummonsAction::Caster() const
{
    return m_KrAction != nullptr ? dynamic_cast<MonsterActor*>(m_KrAction->m_pActor.get()) : nullptr;
}

// The caps mix > and >=, so read them with care: table id 3006 is refused from 3 monsters on,
// other coffin bosses from 2, and the spider from 11. Kinds not listed have no cap.
bool SummonsAction::Refused(eMonster kind, int tableId, int count)
{
    switch (kind) {
    case eMonster::CoffinBoss: return count > (tableId == 3006 ? 2 : 1);
    case eMonster::Chapter3SkeletonKingBoss: return count >= 2;
    case eMonster::RockGolemBoss: return count >= 3;
    case eMonster::Spider_Boss_7: return count > 10;
    default: return false;
    }
}

double SummonsAction::SummonedMaxHP(double maxHP)
{
    // The factor is a float widened to double, slightly below 0.7, and the product is cut, not
    // rounded: 1000 gives 699, not 700.
    return static_cast<double>(Truncate32(maxHP * static_cast<double>(0.7f)));
}

void SummonsAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    const MonsterActor* caster = Caster();
    MonsterInfo* waves = MonsterInfo::Instance();
    // Without a MonsterInfo the wave counts as empty, which none of the caps refuses.
    const int count = waves != nullptr ? waves->Get_MonsterCount() : 0;
    if (caster != nullptr && Refused(caster->m_eMonster, caster->MonsterTableID, count)) {
        m_KrAction->ChangeToState(m_eNextAction, Fade);
        return;
    }
    // Arms one summon for this stay; both timers then count down side by side from entry.
    m_bOne = true;
    m_fNextActionTime = VoUtil::RandomRange(m_fMin, m_fMax);
    m_fAccumSummonTime = m_fSummonTime;
}

void SummonsAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    m_fAccumSummonTime -= StepTime();
    // The summon is tested before the stay, so if both timers run out on the same step the
    // monsters still appear. The golem's 0.95 s against a stay of at least 1 s keeps that order.
    if (m_fAccumSummonTime <= 0.0f && m_bOne) {
        m_bOne = false;
        if (MonsterActor* caster = Caster()) {
            Summon(*caster);
        }
    }
    m_fNextActionTime -= StepTime();
    if (m_fNextActionTime <= 0.0f) {
        m_KrAction->ChangeToState(m_eNextAction, Fade);
    }
}

void SummonsAction::Summon(MonsterActor& caster)
{
    engine::World& world = caster.world();
    const engine::Vector3 at = caster.transform().position();
    // The loop has no bound of its own; the list branch and the row branch each break when their
    // count is reached.
    for (int k = 0;; ++k) {
        std::string path;
        if (m_arrSummonsList) {
            if (k >= m_iCount || m_arrSummonsList->empty()) {
                break;
            }
            // Drawn anew for each monster, so one summon can bring the same name more than once.
            const int pick = VoUtil::RandomRange(0, static_cast<int>(m_arrSummonsList->size()) - 1);
            path = "Monster/" + (*m_arrSummonsList)[static_cast<size_t>(pick)];
        } else {
            // The caster's row is read again for every monster.
            if (!caster.m_MonsterData || k >= caster.m_MonsterData->SummonsCount) {
                break;
            }
            path = "Monster/" + caster.m_MonsterData->Summons;
        }
        // The template is looked up first, so a wrong name ends in the warning below instead of an
        // instantiate call.
        engine::SceneObject* object = world.resources().findTemplate(path) != nullptr ? world.instantiate(path) : nullptr;
        MonsterActor* summon = object != nullptr ? object->getComponent<MonsterActor>() : nullptr;
        if (summon == nullptr) {
            world.log().warning("SummonsAction: no monster at \"" + path + "\"");
            // k still advances, so a failed path uses up its place in the count and the loop ends.
            continue;
        }
        // The yaw is in world terms and ignores the caster's facing. k = 0 gives 180 degrees,
        // behind world forward, and k = 1 gives 360, in front; k = 2 gives 540 and lands on the
        // spot of k = 0 again.
        const engine::Vector3 side = engine::Quaternion::Euler(0.0f, 180.0f + 180.0f * static_cast<float>(k), 0.0f) *
                                     engine::Vector3::forward() * SummonSpread;
        object->transform().setPosition(engine::Vector3(at.x, SummonHeight, at.z) + side);
        if (summon->m_MonsterData) {
            summon->m_MonsterData->MaxHP = SummonedMaxHP(summon->m_MonsterData->MaxHP);
            // Current HP follows the reduced maximum, so the monster starts at full health and not
            // above it.
            summon->m_MonsterData->HP = summon->m_MonsterData->MaxHP;
        }
        summon->Spoil = false;
        if (MonsterInfo* waves = MonsterInfo::Instance()) {
            waves->AddMonster(*summon);
        }
    }
}

// ---------------------------------------------------------------------------------------------- HealerAction

HealerAction::HealerAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction /*eNextAction*/)
    : LocalAction(eStateID, std::move(strAnimName), krAction)
{
    m_fTimeScale = 1.3f;
    Init();
}

void HealerAction::OnExit(eAction eStateID, int iFrame)
{
    LocalAction::OnExit(eStateID, iFrame);
    // Re-armed on exit rather than entry, so a stay cut short before its clip ends also leaves the
    // next one able to heal.
    bOne = true;
}

void HealerAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    m_KrAction->ChangeToState(eAction::Walk, Fade);
}

// Heals on the first step that finds GetAniNow below 0.7, so the heal comes early in the clip;
// later steps return at the flag.
void HealerAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    if (!bOne || m_KrAction->GetAniNow() >= HealBefore) {
        return;
    }
    // Spent before the target is looked up: if the wave offers nobody to heal, this stay does not
    // try again.
    bOne = false;
    const MonsterActor* healer = dynamic_cast<MonsterActor*>(m_KrAction->m_pActor.get());
    MonsterInfo* waves = MonsterInfo::Instance();
    MonsterActor* weakest = waves != nullptr ? waves->GetHealMob() : nullptr;
    if (healer != nullptr && healer->m_MonsterData && weakest != nullptr) {
        weakest->SetHP(healer->m_MonsterData->Attack1);
    }
}

// ---------------------------------------------------------------------------------------------- RoarAction

RoarAction::RoarAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction)
{
    m_fTimeScale = 1.3f;
    Init();
}

// The scheduler's entry points at this object, so it must be removed before the object goes if the
// buff is still running.
RoarAction::~RoarAction()
{
    if (m_bListed) {
        if (VoCoroutineSGT* scheduler = Scheduler()) {
            scheduler->Del_UpdateAction(engine::Action<>(this, &RoarAction::TimeUpdate));
        }
    }
}

// Cut toward zero: 59 gives 5, and an attack below 10 gains nothing.
int RoarAction::Bonus(double attack) { return Truncate32(attack * static_cast<double>(0.1f)); }

void RoarAction::OnEnter(eAction eStateID, int iFrame)
{
    MonsterActor* monster = dynamic_cast<MonsterActor*>(m_KrAction->m_pActor.get());
    engine::World* world = monster != nullptr ? &monster->world() : engine::World::currentOrNull();
    const engine::DateTime now = world != nullptr ? world->clock().now() : engine::DateTime();
    // Renewed before the test below, so roaring again during the buff extends it without adding a
    // second bonus. Entries at 0 s and 12 s end it at 32 s.
    roarEndTime = now + engine::TimeSpan::FromSeconds(RoarSeconds);
    if (roar) {
        return;
    }
    roar = true;
    m_pMonster = engine::Ref<MonsterActor>(monster);
    if (monster != nullptr) {
        monster->m_bIsCollision = false;
        if (monster->m_MonsterData) {
            MonsterData& row = *monster->m_MonsterData;
            // The amounts are kept so that TimeUpdate takes off exactly what was added. Working
            // them out again would drift: 100 becomes 110, and a tenth of 110 is 11, which would
            // leave 99.
            addDamage1 = Bonus(row.Attack1);
            addDamage2 = Bonus(row.Attack2);
            addDamage3 = Bonus(row.Attack3);
            row.Attack1 += addDamage1;
            row.Attack2 += addDamage2;
            row.Attack3 += addDamage3;
        }
    }
    LocalAction::OnEnter(eStateID, iFrame);
    // Cleared first, so a monster without a "Roar" child does not keep an aura from an earlier
    // roar.
    go_roar = engine::Ref<engine::SceneObject>();
    if (monster != nullptr) {
        for (engine::Transform* child : monster->transform().children()) {
            if (child->gameObject().tag() == "Roar") {
                child->gameObject().setActive(true);
                go_roar = engine::Ref<engine::SceneObject>(&child->gameObject());
                break;
            }
        }
    }
    if (VoCoroutineSGT* scheduler = MonoSingleton<VoCoroutineSGT>::Instance()) {
        scheduler->Add_UpdateAction(engine::Action<>(this, &RoarAction::TimeUpdate));
        // Tells the destructor that there is an entry to remove; TimeUpdate clears it when it
        // removes the entry itself.
        m_bListed = true;
    }
}

void RoarAction::OnEndAnim(eAction eStateID, int iFrame)
{
    // Set before the base call, so that the base handling already sees Idle as the next state.
    m_KrAction->m_eNextStateID = eAction::Idle;
    LocalAction::OnEndAnim(eStateID, iFrame);
}

void RoarAction::TimeUpdate()
{
    engine::World* world = engine::World::currentOrNull();
    // With no current world there is no clock to compare, so the buff stays until a later call.
    if (world == nullptr || (roarEndTime - world->clock().now()).TotalSeconds() > 0.0) {
        return;
    }
    // Lets the next entry apply a fresh bonus, even if the monster no longer exists and there is
    // nothing to take back.
    roar = false;
    if (MonsterActor* monster = m_pMonster.get()) {
        if (monster->m_MonsterData) {
            MonsterData& row = *monster->m_MonsterData;
            row.Attack1 -= addDamage1;
            row.Attack2 -= addDamage2;
            row.Attack3 -= addDamage3;
        }
        if (engine::SceneObject* aura = go_roar.get()) {
            aura->setActive(false);
        }
    }
    m_bListed = false;
    if (VoCoroutineSGT* scheduler = Scheduler()) {
        scheduler->Del_UpdateAction(engine::Action<>(this, &RoarAction::TimeUpdate));
    }
}
