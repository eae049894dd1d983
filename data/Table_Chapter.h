#pragma once
// The chapter table: the five-stage sections of the main road's maps with their rewards.

#include <vector>

#include "data/ChapterTableData.h"
#include "data/TableBase_Json.h"

/// Sections in table order (the chapter screen shows one card per row in this order).
class Table_Chapter : public TableBase_Json {
public:
    explicit Table_Chapter(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Chapter* Instance();

    /// Sets Instance, then loads "table_chapter" (no version check).
    void Awake() override;

    /// The rows in table order.
    std::vector<ChapterTableData> list_ChapterTableData;

    /// The row list itself.
    const std::vector<ChapterTableData>& Get_ChapterDatas() const { return list_ChapterTableData; }
};
