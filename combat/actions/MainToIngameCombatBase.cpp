#include "combat/actions/MainToIngameCombatBase.h"

#include "combat/actions/PCActor.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"

const PcWeaponData& MainToIngameCombatBase::GetMainPcWeaponData(bool bEnemy)
{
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

PCActor* MainToIngameCombatBase::GetPcActor(int id)
{
    const std::vector<PCActorBase*> heroes = GetPcList(false);
    if (id < 1 || static_cast<std::size_t>(id) > heroes.size()) {
        return nullptr;
    }
    return dynamic_cast<PCActor*>(heroes[static_cast<std::size_t>(id - 1)]);
}
