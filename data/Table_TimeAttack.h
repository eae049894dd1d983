#pragma once
// The time-attack stage table.

#include <vector>

#include "data/TableBase_Json.h"
#include "data/TimeAttackData.h"

/// Time-attack stages in table order: stage n at position n - 1.
class Table_TimeAttack : public TableBase_Json {
public:
    explicit Table_TimeAttack(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_TimeAttack* Instance();

    /// Sets Instance, then loads "table_timeattack" ("version" 1 required).
    void Awake() override;

    /// The rows in table order.
    std::vector<TimeAttackData> list_TimeAttackData;

    /// The row list itself.
    const std::vector<TimeAttackData>& Get_list_TimeAttackData() const { return list_TimeAttackData; }
    /// The row at 0-based position `iIndex` (a stage's Index - 1). Throws std::out_of_range outside the list.
    const TimeAttackData& GetTimeAttackData(int iIndex) const;
};
