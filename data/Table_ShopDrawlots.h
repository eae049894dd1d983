#pragma once
// The draw-bonus table: for each draw kind, the ladder of bonus levels.

#include <vector>

#include "data/OrderedDictionary.h"
#include "data/ShopDrawlotsData.h"
#include "data/TableBase_Json.h"
#include "data/eShopDrawlots.h"

/// Bonus levels by draw kind, each kind's rows in table order.
class Table_ShopDrawlots : public TableBase_Json {
public:
    explicit Table_ShopDrawlots(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_ShopDrawlots* Instance();

    /// Sets Instance, then loads "table_shopdrawlots" ("version" 1 required). "Type" and "Grade" are
    /// read without the column check: a row lacking either stops the load.
    void Awake() override;

    /// Each draw kind's rows in table order; a kind's list is made at its first row.
    OrderedDictionary<eShopDrawlots, std::vector<ShopDrawlotsData>> Dic_Data;

    /// The row of the kind whose Index is the live account's current bonus level of that kind; null
    /// when no row has that level or the account holds no draw record of the kind. Throws
    /// std::out_of_range for a kind without rows.
    const ShopDrawlotsData* Get_ShopDrawlotsData(eShopDrawlots _type) const;
    /// The number of rows of the kind (its last bonus level). Throws std::out_of_range for a kind
    /// without rows.
    int Get_TotalListCount(eShopDrawlots _type) const;

private:
    const std::vector<ShopDrawlotsData>& RowsOf(eShopDrawlots _type) const;
};
