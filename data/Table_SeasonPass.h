#pragma once
// The season-pass table: the steps of the pass with their costs, rewards and top-ups.

#include <vector>

#include "data/SeasonPassTableData.h"
#include "data/TableBase_Json.h"

/// Pass steps in table order (the screen builds its three tracks in this order).
class Table_SeasonPass : public TableBase_Json {
public:
    explicit Table_SeasonPass(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_SeasonPass* Instance();

    /// Sets Instance, then loads "table_seasonpass" ("version" 1 required).
    void Awake() override;

    /// The rows in table order.
    std::vector<SeasonPassTableData> list_SeasonPassTableData;

    /// The row list itself.
    const std::vector<SeasonPassTableData>& Get_SeasonPassDatas() const { return list_SeasonPassTableData; }
    /// The first row whose Step is `_step`, or null (past the last step).
    const SeasonPassTableData* Get_SeasonPassTableData(int _step) const;
};
