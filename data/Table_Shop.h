#pragma once
// The shop table: every product with its amounts, bonuses, prices, extra tickets and limits.

#include <vector>

#include "data/ShopTableData.h"
#include "data/TableBase_Json.h"
#include "data/eItem.h"
#include "data/eItem_Sub.h"

/// Shop products in table order.
class Table_Shop : public TableBase_Json {
public:
    explicit Table_Shop(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Shop* Instance();

    /// Sets Instance, then loads "table_shop" ("version" 1 required). A "BuyAD" cell that reads neither
    /// true nor false stops the load.
    void Awake() override;

    /// The rows in table order.
    std::vector<ShopTableData> list_ShopData;

    /// A new list, in table order, of the rows whose Type is `_type`; empty when none.
    std::vector<const ShopTableData*> Get_ShopDataList(eItem _type) const;
    /// Always four entries: the first row of Package_Limit1, Package_Month4, Package_Weekly6 and
    /// Package_Daily3 (the free packages), null where no row has that sub-type.
    std::vector<const ShopTableData*> Get_ShopDataPackageNotificationList() const;
    /// The first row whose Type_Sub is `_sub`, or null.
    const ShopTableData* Get_ShopData(eItem_Sub _sub) const;
    /// The first row whose ID is `_id`, or null.
    const ShopTableData* Get_ShopData(int _id) const;
    /// The first row whose Type is `_item`, or null.
    const ShopTableData* Get_ShopData(eItem _item) const;
};
