#pragma once
// The hero table.

#include <string_view>
#include <vector>

#include "data/PlayerData.h"
#include "data/TableBase_Json.h"
#include "data/eWeaponGrade.h"

/// One row per hero; looked up by id, by model name or by tier.
class Table_Player : public TableBase_Json {
public:
    explicit Table_Player(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Player* Instance();

    /// Sets Instance, then loads "table_player" ("version" 1 required).
    void Awake() override;

    /// The rows in table order.
    std::vector<PlayerData> list_PlayerData;

    /// The row list itself.
    const std::vector<PlayerData>& Get_list_PlayerData() const { return list_PlayerData; }
    /// A new list, in table order, of the rows whose Job is the number of a listed grade (None never matches).
    std::vector<const PlayerData*> Get_list_PlayerData(const std::vector<eWeaponGrade>& _grades) const;
    /// The first row whose Player is `_id`, or null.
    const PlayerData* Get_PlayerData(int _id) const;
    /// The first row whose Prefap is exactly `_id` (case-sensitive), or null.
    const PlayerData* Get_PlayerData(std::string_view _id) const;
};
