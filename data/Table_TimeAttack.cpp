/*
 * Loads the time-attack stages from JSON and hands them out by position. The registration adds the
 * component with its text, Awake publishes the instance and appends the rows as they are read, and
 * GetTimeAttackData indexes that list. Nothing here compares a row's Index with its position, so
 * the link between the two rests on the order of the table.
 */
#include "data/Table_TimeAttack.h"

#include <stdexcept>
#include <string>

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_TimeAttack", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_TimeAttack>(std::move(json));
});

}  // namespace

Table_TimeAttack* Table_TimeAttack::Instance()
{
    return Registered<Table_TimeAttack>::get();
}

void Table_TimeAttack::Awake()
{
    Registered<Table_TimeAttack>::set(this);
    LoadRows("table_timeattack", true, [this](TableRowReader& row) {
        TimeAttackData data;
        row.Read("Index", data.Index);
        row.Read("Map", data.Map);
        row.Read("Time", data.Time);
        row.Read("WeaponStone", data.WeaponStone);
        row.Read("SymbolStone", data.SymbolStone);
        row.Read("MonsterLevelingIndex", data.MonsterLevelingIndex);
        row.Read("UnLockCondition", data.UnLockCondition);
        row.Read("Name", data.Name);
        row.Read("IconName", data.IconName);
        list_TimeAttackData.push_back(std::move(data));
    });
}

const TimeAttackData& Table_TimeAttack::GetTimeAttackData(int iIndex) const
{
    // The sign is tested before the cast, because -1 as a std::size_t would be a huge number. With
    // 10 rows, 0 to 9 pass and 10 throws.
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= list_TimeAttackData.size()) {
        throw std::out_of_range("Table_TimeAttack: no row at position " + std::to_string(iIndex));
    }
    return list_TimeAttackData[static_cast<std::size_t>(iIndex)];
}
