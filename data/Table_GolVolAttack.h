#pragma once
// The gold-raid stage table.

#include <vector>

#include "data/GolVolAttackData.h"
#include "data/TableBase_Json.h"

/// Gold-raid stages in table order: stage n at position n - 1.
class Table_GolVolAttack : public TableBase_Json {
public:
    explicit Table_GolVolAttack(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_GolVolAttack* Instance();

    /// Sets Instance, then loads "table_golvolattack" (no version check).
    void Awake() override;

    /// The rows in table order.
    std::vector<GolVolAttackData> list_GolVolAttackData;

    /// The row list itself.
    const std::vector<GolVolAttackData>& Get_GolVolDatas() const { return list_GolVolAttackData; }
};
