#pragma once
// The monster strength table: one row per wave of the main road.

#include <vector>

#include "data/MonsterLevelingData.h"
#include "data/TableBase_Json.h"

/// Row n is the n-th wave of the road, counted from 0:
/// (repeat - 1) x 225 + (map - 1) x 45 + (stage - 1) x 3 + (wave - 1).
class Table_MonsterLeveling : public TableBase_Json {
public:
    explicit Table_MonsterLeveling(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_MonsterLeveling* Instance();

    /// Sets Instance. The rows ("table_monsterleveling", "version" 1 required) are read at the first
    /// Get_list_LevelingData(): the largest table, which the start screen does not need.
    void Awake() override;

    /// The rows in table order; callers read rows by position and never change them.
    const std::vector<MonsterLevelingData>& Get_list_LevelingData() const;

private:
    void LoadLevelingRows();

    std::vector<MonsterLevelingData> list_LevelingData;
    bool loaded_ = false;
};
