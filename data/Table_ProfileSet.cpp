#include "data/Table_ProfileSet.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

namespace {

WorldStatic<engine::Ref<Table_ProfileSet>>& instance()
{
    static WorldStatic<engine::Ref<Table_ProfileSet>> table;
    return table;
}

const TableRegistration registration("Table_ProfileSet", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_ProfileSet>(std::move(json));
});

}  // namespace

Table_ProfileSet* Table_ProfileSet::Instance()
{
    return instance().get().get();
}

void Table_ProfileSet::Awake()
{
    instance().get() = engine::Ref<Table_ProfileSet>(this);
    LoadRows("table_profileset", true, [this](TableRowReader& row) {
        ProfileSetTableData data;
        row.Read("ID", data.ID);
        row.Read("PriceDia", data.PriceDia);
        row.Read("PriceVolt", data.PriceVolt);
        row.Read("Icon", data.Icon);
        row.Read("Type", data.ItemType);
        list_ProfileSetTableData.push_back(std::move(data));
    });
}

const ProfileSetTableData* Table_ProfileSet::Get_ProfileSetData(int _id) const
{
    for (const ProfileSetTableData& data : list_ProfileSetTableData) {
        if (data.ID == _id) {
            return &data;
        }
    }
    return nullptr;
}
