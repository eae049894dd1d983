/*
 * Replaces a hero's body on the field with another entry of the side's hero list. The two public
 * methods only choose the outgoing entry, the incoming entry and whether a return is planned;
 * Transform then schedules the aura, the swap and that return as delayed calls. Since time passes
 * in between, the delayed calls hold Refs and test them again. A planned return makes the new body
 * cast the same skill, which runs the choice once more from the other side.
 */
#include "combat/actions/PCTransformation.h"

#include <vector>

#include "combat/actions/HeroSkillScripts.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/PlayerData.h"
#include "data/SkillData.h"
#include "data/Table_Skill.h"
#include "engine/core/SceneObject.h"
#include "framework/VoUtil.h"

namespace {

using Hero = engine::Ref<PCActor>;

constexpr float AuraEvolution = 0.5f;
constexpr float AuraBlackFlower = 1.0f;
constexpr float AuraAt = 0.25f;
// A small rise that places the incoming body just above the spot of the outgoing one.
const engine::Vector3 Lift(0.0f, 0.05f, 0.0f);

/// Entry `i` of the side's hero list; null outside the list.
PCActor* Body(MainToIngameCombatBase& driver, bool bEnemy, int i)
{
    const std::vector<PCActorBase*> list = driver.GetPcList(bEnemy);
    // A bad index gives null instead of failing, which lets BlackFlower pass -1 for "no body to
    // return to".
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] == nullptr) {
        return nullptr;
    }
    return dynamic_cast<PCActor*>(list[static_cast<size_t>(i)]->GetActor());
}

/// The swap of a transformation from body `nb` to body `cb` (entry `c`), cast by `h`.
void Swap(const Hero& caster, const Hero& out, const Hero& in, eSkill skill, int c)
{
    PCActor* h = caster.get();
    PCActor* nb = out.get();
    PCActor* cb = in.get();
    // The caster may have died, been hidden or vanished since the cast; then the swap is dropped
    // and the bodies stay as they are.
    if (h == nullptr || nb == nullptr || cb == nullptr || !h->gameObject().activeInHierarchy() || h->m_bDie) {
        return;
    }
    const Table_Skill* table = Table_Skill::Instance();
    const SkillData* row = table != nullptr ? table->Get_SkillData(skill) : nullptr;
    const int player = h->m_pPlayerData != nullptr ? h->m_pPlayerData->Player : h->m_iPcIndex;
    // PCActor::GetAttack multiplies by this when asked for the ratio. An evolution body with
    // Value3 of 1.5, Value4 of 0.1 and level 5 gets 2; other bodies are set back to 1, which
    // clears an earlier value.
    cb->m_fAttackRatio =
        cb->bEvolution && row != nullptr
            ? row->Value3 + row->Value4 * static_cast<float>(row->Get_Level(h->m_bEnemy, player))
            : 1.0f;
    cb->InitNavi();
    if (cb->m_pNavi) {
        // The agent is off while the body is placed and comes back on only at the new position.
        cb->m_pNavi->setEnabled(false);
    }
    cb->transform().setLocalPosition(nb->transform().localPosition() + Lift);
    if (cb->m_pNavi) {
        cb->m_pNavi->setEnabled(true);
    }
    cb->m_NotCheck = true;
    cb->WaitTic = 0;
    cb->gameObject().setActive(true);
    // Evolution hands over auto-skill, weapon and symbol and makes entry `c` the side's selected
    // hero. The other skill carries over only the health and notes the replaced body.
    if (skill == eSkill::Ekard_Evolution) {
        if (cb->m_cAction) {
            cb->m_cAction->ChangeToState(eAction::Idle, 0.2f);
        }
        cb->Set_HP(nb->Get_HP());
        cb->UpdatdHpSlider();
        cb->m_bAutoSkill = nb->m_bAutoSkill;
        cb->m_pPcWeaponData = nb->m_pPcWeaponData;
        cb->m_pPcSymbolData = nb->m_pPcSymbolData;
        cb->ChangeSymbol(ePcSymbol::None);
        cb->ChangeWeapon(ePcWeapon::None);
        if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
            driver->SetSelectPc(h->m_bEnemy, c);
        }
    } else {
        cb->Set_HP(nb->Get_HP());
        cb->UpdatdHpSlider();
        if (cb->m_cAction) {
            cb->m_cAction->ChangeToState(eAction::Idle, 0.2f);
        }
        // BlackFlower reads this on the enemy side to find the body to bring back.
        cb->AlterEgo = nb;
    }
    if (nb->m_cAction) {
        nb->m_cAction->ChangeToState(eAction::Idle, 0.2f);
    }
    // The old body is hidden last, after its health and position have been read and its machine
    // set to Idle.
    nb->gameObject().setActive(false);
}

/// The shared course of both skills: the aura, the swap after `swapAt`, and (when `returns`) the new
/// body's own cast of the skill after the row's Value1.
void Transform(PCActor& h, eSkill skill, int n, int c, float aura, float swapAt, bool returns)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    // Scheduled before the entries are looked up, so the aura still appears when the swap is
    // refused below.
    HeroSkillScripts::After(AuraAt, [hero = Hero(&h), aura]() {
        if (PCActor* body = hero.get()) {
            HeroSkillScripts::Aura(*body, aura);
        }
    });
    PCActor* nb = driver != nullptr ? Body(*driver, h.m_bEnemy, n) : nullptr;
    PCActor* cb = driver != nullptr ? Body(*driver, h.m_bEnemy, c) : nullptr;
    if (nb == nullptr || cb == nullptr) {
        VoUtil::LogError("Transformation {0}: entry {1} or {2} is not in the hero list", static_cast<int>(skill), n, c);
        return;
    }
    HeroSkillScripts::After(swapAt, [caster = Hero(&h), out = Hero(nb), in = Hero(cb), skill, c]() {
        Swap(caster, out, in, skill, c);
    });
    if (!returns) {
        return;
    }
    const Table_Skill* table = Table_Skill::Instance();
    const SkillData* row = table != nullptr ? table->Get_SkillData(skill) : nullptr;
    const float after = row != nullptr ? row->Value1 : 0.0f;
    // The wait counts from the cast, not from the swap: with Value1 of 10 and a swap after 1
    // second, the new form lasts about 9 seconds before it casts. If it has left the field by
    // then, nothing happens.
    HeroSkillScripts::After(after, [in = Hero(cb), skill]() {
        PCActor* body = in.get();
        if (body != nullptr && body->gameObject().activeInHierarchy() && body->m_cAction) {
            // The cast relies on a skill and its state having the same number in both enums, so
            // renumbering one of them breaks the return.
            body->m_cAction->ChangeToState(static_cast<eAction>(static_cast<int>(skill)), 0.2f);
        }
    });
}

}  // namespace

void PCTransformation::Evolution(PCActor& hero)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (driver == nullptr) {
        return;
    }
    int n = 0;
    int c = 0;
    bool returns = false;
    if (hero.m_bEnemy) {
        n = driver->GetSelectPc(true);
        c = 4;
    } else {
        const int last = static_cast<int>(driver->GetPcList(false).size()) - 1;
        n = driver->GetSelectPc(false);
        // With 26 entries the last is 25: any other hero turns into entry 25 and a return is
        // planned, while entry 25 turns back into GetHeroPc() with none.
        c = n == last ? driver->GetHeroPc() : last;
        returns = c == last;
    }
    Transform(hero, eSkill::Ekard_Evolution, n, c, AuraEvolution, EvolutionSwap, returns);
}

void PCTransformation::BlackFlower(PCActor& hero)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (driver == nullptr) {
        return;
    }
    const int n = hero.m_iPcCount;
    int c = 0;
    bool returns = false;
    if (hero.m_bEnemy) {
        // A deck hero brings in the black form at entry 3; the black form brings back the body it
        // replaced. Nothing returns by itself on this side.
        const PCActor* replaced = hero.AlterEgo.get();
        // From entry 3 with no noted body the index is -1, so Transform logs an error and makes no
        // swap.
        c = n != 3 ? 3 : (replaced != nullptr ? replaced->m_iPcCount : -1);
    } else {
        c = n == 24 ? 23 : 24;
        // True only when the incoming entry is the last but one. With 26 entries that is 24, so
        // changing into 24 plans a return and changing back to 23 does not; another list length
        // would shift this test away from the fixed numbers above.
        returns = c == static_cast<int>(driver->GetPcList(false).size()) - 2;
    }
    Transform(hero, eSkill::BlackFlower, n, c, AuraBlackFlower, BlackFlowerSwap, returns);
}
