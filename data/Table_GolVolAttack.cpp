/*
 * Loads the raid stages, with their map, time, unlock condition and payouts, into a vector. The
 * component comes from the registered factory and publishes itself on waking, before the rows are
 * appended.
 */
#include "data/Table_GolVolAttack.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_GolVolAttack", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_GolVolAttack>(std::move(json));
});

}  // namespace

Table_GolVolAttack* Table_GolVolAttack::Instance()
{
    return Registered<Table_GolVolAttack>::get();
}

void Table_GolVolAttack::Awake()
{
    Registered<Table_GolVolAttack>::set(this);
    LoadRows("table_golvolattack", false, [this](TableRowReader& row) {
        GolVolAttackData data;
        row.Read("Index", data.Index);
        row.Read("Map", data.Map);
        row.Read("Time", data.Time);
        row.Read("MonsterLevelingIndex", data.MonsterLevelingIndex);
        row.Read("UnLockCondition", data.UnLockCondition);
        row.Read("Gold", data.Gold);
        row.Read("Volt", data.Volt);
        row.Read("Name", data.Name);
        row.Read("IconName", data.IconName);
        // Rows are placed by arrival, not by Index, so the table must list the stages in order:
        // the third row lands at position 2 whatever its Index cell says.
        list_GolVolAttackData.push_back(std::move(data));
    });
}
