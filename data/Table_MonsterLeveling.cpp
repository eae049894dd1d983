#include "data/Table_MonsterLeveling.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

namespace {

WorldStatic<engine::Ref<Table_MonsterLeveling>>& instance()
{
    static WorldStatic<engine::Ref<Table_MonsterLeveling>> table;
    return table;
}

const TableRegistration registration("Table_MonsterLeveling", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_MonsterLeveling>(std::move(json));
});

}  // namespace

Table_MonsterLeveling* Table_MonsterLeveling::Instance()
{
    return instance().get().get();
}

void Table_MonsterLeveling::Awake()
{
    instance().get() = engine::Ref<Table_MonsterLeveling>(this);
    LoadRows("table_monsterleveling", true, [this](TableRowReader& row) {
        MonsterLevelingData data;
        row.Read("Attack", data.Attack);
        row.Read("HP", data.HP);
        row.Read("DropGold", data.DropGold);
        list_LevelingData.push_back(data);
    });
}
