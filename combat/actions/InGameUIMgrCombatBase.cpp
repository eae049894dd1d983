#include "combat/actions/InGameUIMgrCombatBase.h"

#include "framework/PowerSaving.h"

bool InGameUIMgrCombatBase::IsPowerSaving() const
{
    const PowerSaving* cover = m_cPowerSaving.get();
    return cover != nullptr && cover->gameObject().activeSelf();
}
