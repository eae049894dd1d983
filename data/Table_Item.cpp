/*
 * Builds a map from item kind to item record when the component made by the registered factory
 * wakes. Each row's ItemType serves as its key, so the rows must name distinct kinds.
 */
#include "data/Table_Item.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Item", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Item>(std::move(json));
});

}  // namespace

Table_Item* Table_Item::Instance()
{
    return Registered<Table_Item>::get();
}

void Table_Item::Awake()
{
    Registered<Table_Item>::set(this);
    LoadRows("table_item", true, [this](TableRowReader& row) {
        ItemData data;
        row.Read("Index", data.Index);
        row.Read("ItemType", data.ItemType);
        row.Read("ItemName", data.ItemName);
        row.Read("ItemDescription", data.ItemDescription);
        row.Read("ItemIcon", data.ItemIcon);
        row.Read("Backpan", data.Backpan);
        row.Read("ItemMin", data.ItemMin);
        row.Read("ItemMax", data.ItemMax);
        // Copied out first because data is moved in the next call, while the failure message still
        // needs the kind. A value that EnumToName has no name for is shown as "?".
        const eItem key = data.ItemType;
        if (!list_allFileData.TryAdd(key, std::move(data))) {
            row.Fail("the kind \"" + std::string(EnumToName(key).value_or("?")) + "\" repeats an earlier row");
        }
    });
}
