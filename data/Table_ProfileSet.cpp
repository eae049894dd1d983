/*
 * Loads the profile items into list_ProfileSetTableData and finds one by its ID. Awake publishes
 * the instance first and then appends the rows as they are read, which gives the list its table
 * order. Look-ups return pointers into that list.
 */
#include "data/Table_ProfileSet.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_ProfileSet", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_ProfileSet>(std::move(json));
});

}  // namespace

Table_ProfileSet* Table_ProfileSet::Instance()
{
    return Registered<Table_ProfileSet>::get();
}

void Table_ProfileSet::Awake()
{
    Registered<Table_ProfileSet>::set(this);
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
    // A plain scan from the front: with a repeated ID the earlier row wins and the later one is
    // reachable only through the list.
    for (const ProfileSetTableData& data : list_ProfileSetTableData) {
        if (data.ID == _id) {
            return &data;
        }
    }
    return nullptr;
}
