/*
 * Answers what a relic currently gives a side by finding its table row, which computes the effect
 * from the stored levels.
 */
#include "data/RelicStat.h"

#include "data/SideCollections.h"
#include "data/Table_Relic.h"

double RelicStat::Get_RelicStat(bool bEnemy, eRelic _relic)
{
    if (!SideCollections::HasRelics(bEnemy)) {
        return 0.0;
    }
    const Table_Relic* table = Table_Relic::Instance();
    const RelicData* row = table != nullptr ? table->Get_RelicData(_relic) : nullptr;
    if (row == nullptr) {
        return 0.0;
    }
    return row->Get_CurValue(bEnemy);
}
