// The hero's skill cool-downs and casting.

#include <string>

#include "combat/actions/HPSliderBase.h"
#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/PlayerData.h"
#include "data/SkillData.h"
#include "data/VoUtil_Data.h"
#include "engine/core/World.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"

namespace {

// Runs the hero's skill clocks and turns ready skills into action states. SkillCheck advances
// every held skill on each physics step and tries the automatic casts, while CastingSkill serves a
// single request; both end in CastSlot, which makes the final checks. A successful cast restarts
// the skill's clock, and Aggro also opens a timed window that EndAgro closes.
constexpr float TargetSearchRange = 10.0f;
constexpr float BossExtraReach = 2.0f;
constexpr float TalkSeconds = 1.2f;
constexpr int AgroBonus = 100;

bool CanCastFrom(eAction state)
{
    return state == eAction::Idle || state == eAction::Attck || state == eAction::Attck2 ||
           state == eAction::ArrowAttck || state == eAction::MonsterTargetRun;
}

}  // namespace

SkillData* PCActor::SlotSkill(int iSKill) const
{
    if (m_pPlayerData == nullptr || iSKill < 1 || iSKill > 3) {
        return nullptr;
    }
    // The slot picks an id from the hero's row, and the dictionary then decides whether the hero
    // holds that skill; null covers a bad slot, a missing row and a skill not held.
    const eSkill ids[] = {m_pPlayerData->eSkill1, m_pPlayerData->eSkill2, m_pPlayerData->eSkill3};
    SkillData* const* found = dic_SkillData.Find(ids[iSKill - 1]);
    return found != nullptr ? *found : nullptr;
}

bool PCActor::IsSideMainHero() const
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    const PCActor* main = driver != nullptr ? driver->GetMainPcActor(m_bEnemy) : nullptr;
    // Ids are compared, not pointers, so another body with the main hero's index on this side also
    // counts.
    return main != nullptr && main->m_iPcIndex == m_iPcIndex;
}

float PCActor::SkillCoolTimeDown() const
{
    return Get_PassiveSkillValue(eSkill::SkillCoolTimeDown, 1.0f) +
           static_cast<float>(RelicOf(eRelic::Relic_SkillCoolTimeDown, eRelic::Relic_Co_SkillCoolTimeDown));
}

float PCActor::EffectiveCoolTime(const SkillData& skill) const
{
    return SkillClocks::EffectiveCoolTime(skill.fMaxTime2, SkillCoolTimeDown(), world().clock().fixedDeltaTime());
}

void PCActor::SkillCheck()
{
    if (m_cAction->IsState(eAction::Die)) {
        return;
    }
    const bool main = IsSideMainHero();
    // The hero's reduction (passives and relics) is one for all its skills: read once per step.
    const float step = world().clock().fixedDeltaTime();
    const float reduction = SkillCoolTimeDown();
    // Slots in order: the entries as they were filled (the row's skills without gaps).
    int slot = 0;
    for (auto& [id, row] : dic_SkillData) {
        // Counted before the null test, so an empty entry still uses up its slot number.
        ++slot;
        if (row == nullptr) {
            continue;
        }
        m_SkillClocks.Advance(id, step);
        const float cool = SkillClocks::EffectiveCoolTime(row->fMaxTime2, reduction, step);
        const float elapsed = m_SkillClocks.Elapsed(id);
        if (main) {
            if (InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current()) {
                hud->SetSkillTime(slot, SkillClocks::TimeLeft(elapsed, cool), 1.0f - SkillClocks::Readiness(elapsed, cool));
            }
        }
        // Other heroes cast whenever a skill is ready; the main hero does so only with auto-skill
        // on.
        if (SkillClocks::IsReady(elapsed, cool) && (!main || m_bAutoSkill)) {
            CastSlot(slot, main, reduction);
        }
    }
}

bool PCActor::CastingSkill(int iSKill)
{
    return CastSlot(iSKill, IsSideMainHero(), SkillCoolTimeDown());
}

bool PCActor::CastSlot(int iSKill, bool main, float reduction)
{
    SkillData* skill = SlotSkill(iSKill);
    // SkillCheck calls this for several slots in one step. A cast changes the action state, and
    // this test reads the state anew for each slot.
    if (skill == nullptr || !CanCastFrom(m_cAction->GetCurrentState())) {
        return false;
    }
    const eSkill id = skill->SkillID;
    const float cool = SkillClocks::EffectiveCoolTime(skill->fMaxTime2, reduction, world().clock().fixedDeltaTime());
    // Needed although SkillCheck has tested it, because CastingSkill comes here without looking at
    // the clock.
    if (!SkillClocks::IsReady(m_SkillClocks.Elapsed(id), cool)) {
        return false;
    }
    const engine::Vector3 position = GetPosition(false);
    Actor* target = VoUtil::GetEnemyActor(m_bEnemy, position, {}, TargetSearchRange, false);
    // A main hero with auto-skill off may cast at nothing; every other cast needs a target in
    // reach.
    const bool needsTarget = !main || m_bAutoSkill;
    if (needsTarget) {
        // With a CastingLen of 3 a boss can be reached from 5 and other targets from 3. Targets
        // are only searched within TargetSearchRange, whatever the reach.
        const float reach = skill->CastingLen + (target != nullptr && target->IsBoss() ? BossExtraReach : 0.0f);
        if (target == nullptr || VoMath::VectorLen(position, target->GetPosition(false), false) > reach) {
            return false;
        }
    }
    if (target != nullptr) {
        const engine::Vector3 direction = VoMath::GetDirection(position, target->GetPosition(false), true);
        // Standing exactly on the target gives no direction, and the hero then keeps its facing.
        if (direction != engine::Vector3()) {
            Rotate(direction);
        }
    }
    // Restarted only after every check has passed, so a refused cast costs no cool-down.
    m_SkillClocks.Restart(id);
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->SetTalk(skill->Talk, TalkSeconds);
    }
    // The skill id is used directly as the action state, so the numbers of eSkill and eAction must
    // agree for every castable skill.
    m_cAction->ChangeToState(static_cast<eAction>(static_cast<int>(id)), 0.2f);
    if (id == eSkill::FirePillar) {
        StopNavi();
    } else if (id == eSkill::Aggro) {
        StopNavi();
        m_iAgro = AgroBonus;
        Iinvincibility = true;
        // The window grows with the skill level: Value1 of 5, Value4 of 0.5 and level 4 give 7
        // seconds.
        const float seconds = skill->Value1 + skill->Value4 * static_cast<float>(skill->Get_Level(m_bEnemy, m_pPlayerData->Player));
        // The window's end survives a change of play mode, or the hero would stay invincible.
        Single::Coroutine()->WaitTime(engine::Action<>(this, &PCActor::EndAgro), seconds, true);
        if (MonsterInfo* waves = MonsterInfo::Instance()) {
            waves->AgroSkill();
        }
    }
    return true;
}

void PCActor::EndAgro()
{
    m_iAgro = 0;
    Iinvincibility = false;
}

std::string PCActor::GetSkillIcon(int iSKill) const
{
    const SkillData* skill = SlotSkill(iSKill);
    return skill != nullptr ? skill->SkillName : std::string();
}

int PCActor::GetSkillCount(eSkill _eSkill)
{
    if (dic_SkillData.Find(_eSkill) == nullptr) {
        return -1;
    }
    // Taken by reference, so the decrement below changes the stored counter.
    int& count = m_SkillClocks.Count(_eSkill);
    if (count <= 0) {
        return -1;
    }
    // Returns the value before the decrement: a counter of 2 yields 2, then 1, then -1.
    return count--;
}
