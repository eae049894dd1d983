/*
 * Answers combat's questions about the heroes of a side: the main hero's data rows, the list of
 * bodies, a hero by id and the target for a monster. The searches go through HeroBodies, which
 * prefers the driver's own list and otherwise filters a copy from GetPcList.
 */
#include "combat/actions/MainToIngameCombatBase.h"

#include "combat/actions/PCActor.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "engine/core/SceneObject.h"
#include "framework/VoMath.h"

const PcWeaponData& MainToIngameCombatBase::GetMainPcWeaponData(bool bEnemy)
{
    // Static, so the returned reference stays valid after the call.
    static const PcWeaponData empty;
    const PCActor* hero = GetMainPcActor(bEnemy);
    return hero != nullptr && hero->m_pPcWeaponData != nullptr ? *hero->m_pPcWeaponData : empty;
}

const PcSymbolData& MainToIngameCombatBase::GetMainm_pPcSymbolData(bool bEnemy)
{
    static const PcSymbolData empty;
    const PCActor* hero = GetMainPcActor(bEnemy);
    return hero != nullptr && hero->m_pPcSymbolData != nullptr ? *hero->m_pPcSymbolData : empty;
}

HeroBodyList MainToIngameCombatBase::HeroBodies(bool bOpponent)
{
    if (const std::vector<engine::Ref<PCActor>>* kept = HeroList(bOpponent)) {
        return HeroBodyList(kept);
    }
    std::vector<PCActor*> heroes;
    for (PCActorBase* pc : GetPcList(bOpponent)) {
        if (PCActor* hero = pc != nullptr ? dynamic_cast<PCActor*>(pc->GetActor()) : nullptr) {
            heroes.push_back(hero);
        }
    }
    return HeroBodyList(std::move(heroes));
}

PCActor* MainToIngameCombatBase::GetTargetPc(engine::Vector3 vPos)
{
    PCActor* best = nullptr;
    float bestScore = 0.0f;
    for (PCActor* hero : HeroBodies(false)) {
        const PCAction* action = hero->GetAction();
        if (!hero->gameObject().activeInHierarchy() || action == nullptr || action->IsState(eAction::Die)) {
            continue;
        }
        // Aggro counts as distance: a hero 10 away with aggro 3 scores 7 and beats one 8 away with
        // aggro 0.
        const float score = VoMath::VectorLen(hero->GetPosition(false), vPos, true) - static_cast<float>(hero->m_iAgro);
        // Scores can be negative, so the first candidate is recognised by the null pointer, not by
        // a starting score.
        if (best == nullptr || score <= bestScore) {
            best = hero;
            bestScore = score;
        }
    }
    return best;
}

PCActor* MainToIngameCombatBase::GetPcActor(int id)
{
    for (PCActor* hero : HeroBodies(false)) {
        if (hero->m_iPcIndex == id) {
            return hero;
        }
    }
    return nullptr;
}
