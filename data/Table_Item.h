#pragma once
// The item catalogue.

#include "data/ItemData.h"
#include "data/OrderedDictionary.h"
#include "data/TableBase_Json.h"
#include "data/eItem.h"

/// One row per item kind, keyed by eItem.
class Table_Item : public TableBase_Json {
public:
    explicit Table_Item(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Item* Instance();

    /// Sets Instance, then loads "table_item" ("version" 1 required). A repeated kind (also two
    /// undefined kind names, both read as None) stops the load.
    void Awake() override;

    /// The rows by kind (a keyed map despite its name).
    OrderedDictionary<eItem, ItemData> list_allFileData;

    /// The map itself; callers index it by eItem.
    const OrderedDictionary<eItem, ItemData>& Get_AllFileData() const { return list_allFileData; }
};
