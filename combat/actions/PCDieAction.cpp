/*
 * Splits a hero's death between the two ends of its clip: entry only scores a PvP death, while the
 * party change waits for OnEndAnim. That change needs Main mode, a companion and a main hero still
 * alive; otherwise the method stops after switching off the hero's navigation.
 */
#include "combat/actions/PCDieAction.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"

void PCDieAction::OnEnter(eAction m_eStateID, int iFrame)
{
    LocalAction::OnEnter(m_eStateID, iFrame);
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    const PCActor* hero = m_KrAction->m_PCActor.get();
    if (driver != nullptr && hero != nullptr && driver->m_eGameMode == eGameMode::PvP) {
        driver->AddDieCount(hero->m_bEnemy);
    }
}

void PCDieAction::OnEndAnim(eAction m_eStateID, int iFrame)
{
    // Cleared before the base handler runs, so no follow-up state is set when it does.
    m_KrAction->m_eNextStateID = eAction::None;
    LocalAction::OnEndAnim(m_eStateID, iFrame);
    PCActor* hero = m_KrAction->m_PCActor.get();
    if (hero == nullptr) {
        return;
    }
    if (engine::NavAgent* agent = hero->m_pNavi.get()) {
        agent->setEnabled(false);
    }
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (hero->m_bHero || driver == nullptr || driver->m_eGameMode != eGameMode::Main) {
        return;
    }
    const PCActor* main = driver->GetMainPcActor(hero->m_bEnemy);
    if (main == nullptr || main->m_bDie) {
        return;
    }
    if (hero->m_pPCData) {
        hero->m_pPCData->Set_Equip(false);
    }
    // Taken before the fallen hero leaves the party, because the replacement joins at this spot.
    const engine::Vector3 place = hero->GetPosition(false);
    driver->SetJoin(hero->m_iPcIndex, false, engine::Vector3{});
    // The roster is the list without its last two entries, the transformation forms.
    std::vector<PCActor*> roster = driver->HeroBodies(false).ToVector();
    // A list of 26 keeps 24 heroes; one of two or fewer becomes empty, and nobody joins.
    roster.resize(roster.size() > 2 ? roster.size() - 2 : 0);
    const PCActor* best = nullptr;
    double bestAttack = 0.0;
    for (const PCActor* other : roster) {
        const SC_PC* record = other->m_pPCData.get();
        if (record == nullptr || !record->Obtained || record->Equip || other->m_bDie || other->Get_HP() <= 0.0) {
            continue;
        }
        // The strict comparison keeps the first of equal heroes and never picks one whose attack
        // is 0.
        if (other->Get_Attack() > bestAttack) {
            best = other;
            bestAttack = other->Get_Attack();
        }
    }
    if (best != nullptr) {
        driver->SetJoin(best->m_iPcIndex, true, place);
    }
}
