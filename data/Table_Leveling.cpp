/*
 * Loads the levelling curve into a vector once the registered component wakes.
 */
#include "data/Table_Leveling.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Leveling", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Leveling>(std::move(json));
});

}  // namespace

Table_Leveling* Table_Leveling::Instance()
{
    return Registered<Table_Leveling>::get();
}

void Table_Leveling::Awake()
{
    Registered<Table_Leveling>::set(this);
    LoadRows("table_leveling", true, [this](TableRowReader& row) {
        LevelingData data;
        row.Read("Attack", data.Attack);
        row.Read("HP", data.HP);
        row.Read("Cost", data.Cost);
        // The position is the only link to a level, so a row inserted midway shifts the later
        // levels. Hero level 3 with account level 5 reads position 7; the level-up price reads
        // position 2.
        list_LevelingData.push_back(data);
    });
}
