#pragma once
// The guide-quest table: the tutorial chain, then the counted goals, in chain order.

#include <optional>
#include <vector>

#include "data/QuestTableData.h"
#include "data/TableBase_Json.h"

/// Guide quests in table order; the chain runs in this order, not in order of ID.
class Table_Quest : public TableBase_Json {
public:
    /// The current-quest id of an account whose chain is done.
    static constexpr int ChainEnd = -1;

    explicit Table_Quest(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Quest* Instance();

    /// Sets Instance, then loads "table_quest" ("version" 1 required).
    void Awake() override;

    /// The rows in table order.
    std::vector<QuestTableData> list_QuestData;

    /// The row list itself.
    const std::vector<QuestTableData>& Get_QuestList() const { return list_QuestData; }
    /// The first row with that ID, or null (also for ChainEnd).
    const QuestTableData* Get_QuestData(int _id) const;
    /// The quest after `_id` in table order: the next row's ID, ChainEnd after the last row, nothing when
    /// no row has `_id`.
    std::optional<int> Get_NextQuestID(int _id) const;
};
