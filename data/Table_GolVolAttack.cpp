#include "data/Table_GolVolAttack.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

namespace {

WorldStatic<engine::Ref<Table_GolVolAttack>>& instance()
{
    static WorldStatic<engine::Ref<Table_GolVolAttack>> table;
    return table;
}

const TableRegistration registration("Table_GolVolAttack", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_GolVolAttack>(std::move(json));
});

}  // namespace

Table_GolVolAttack* Table_GolVolAttack::Instance()
{
    return instance().get().get();
}

void Table_GolVolAttack::Awake()
{
    instance().get() = engine::Ref<Table_GolVolAttack>(this);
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
        list_GolVolAttackData.push_back(std::move(data));
    });
}
