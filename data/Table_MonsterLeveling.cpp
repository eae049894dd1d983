/*
 * Holds the monster strength rows and puts off reading them until they are first asked for. Waking
 * only publishes the component; the getter then triggers the load once and returns the same vector
 * from that call on.
 */
#include "data/Table_MonsterLeveling.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_MonsterLeveling", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_MonsterLeveling>(std::move(json));
});

}  // namespace

Table_MonsterLeveling* Table_MonsterLeveling::Instance()
{
    return Registered<Table_MonsterLeveling>::get();
}

void Table_MonsterLeveling::Awake()
{
    Registered<Table_MonsterLeveling>::set(this);
}

const std::vector<MonsterLevelingData>& Table_MonsterLeveling::Get_list_LevelingData() const
{
    if (!loaded_) {
        // Reading the rows once is not a change a caller of the const table can see.
        const_cast<Table_MonsterLeveling*>(this)->LoadLevelingRows();
    }
    return list_LevelingData;
}

void Table_MonsterLeveling::LoadLevelingRows()
{
    // Set before reading, so the load is tried only once: if it stops partway, later calls return
    // the rows gathered so far instead of appending the table again.
    loaded_ = true;
    LoadRows("table_monsterleveling", true, [this](TableRowReader& row) {
        MonsterLevelingData data;
        row.Read("Attack", data.Attack);
        row.Read("HP", data.HP);
        row.Read("DropGold", data.DropGold);
        // Callers compute a row's position from the wave, so the order must stay unbroken: repeat
        // 1, map 2, stage 1, wave 1 reads position 45.
        list_LevelingData.push_back(data);
    });
}
