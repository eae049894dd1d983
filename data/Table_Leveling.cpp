#include "data/Table_Leveling.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

namespace {

WorldStatic<engine::Ref<Table_Leveling>>& instance()
{
    static WorldStatic<engine::Ref<Table_Leveling>> table;
    return table;
}

const TableRegistration registration("Table_Leveling", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Leveling>(std::move(json));
});

}  // namespace

Table_Leveling* Table_Leveling::Instance()
{
    return instance().get().get();
}

void Table_Leveling::Awake()
{
    instance().get() = engine::Ref<Table_Leveling>(this);
    LoadRows("table_leveling", true, [this](TableRowReader& row) {
        LevelingData data;
        row.Read("Attack", data.Attack);
        row.Read("HP", data.HP);
        row.Read("Cost", data.Cost);
        list_LevelingData.push_back(data);
    });
}
