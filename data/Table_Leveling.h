#pragma once
// The hero levelling table: one growth curve for all heroes, addressed by position.

#include <vector>

#include "data/LevelingData.h"
#include "data/TableBase_Json.h"

/// Hero stats read position hero level + account level - 1; a level-up price reads hero level - 1.
class Table_Leveling : public TableBase_Json {
public:
    explicit Table_Leveling(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Leveling* Instance();

    /// Sets Instance, then loads "table_leveling" ("version" 1 required).
    void Awake() override;

    /// The rows in table order; position 0 is the first row.
    std::vector<LevelingData> list_LevelingData;

    /// The row list itself; callers index it directly.
    const std::vector<LevelingData>& Get_list_LevelingData() const { return list_LevelingData; }
};
