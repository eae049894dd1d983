#pragma once
// The achievement table: a ladder of steps for each purpose.

#include <vector>

#include "data/MissionCommon.h"
#include "data/TableBase_Json.h"
#include "data/ePurpose.h"

/// Achievement steps in table order. The steps of one purpose are 1, 2, 3 ... up to its row count.
class Table_Achievement : public TableBase_Json {
public:
    explicit Table_Achievement(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Achievement* Instance();

    /// Sets Instance, then loads "table_achievement" (no version check).
    void Awake() override;

    /// The rows in table order.
    std::vector<MissionCommon> List_AchievementData;

    /// false: every row in table order; true: the first row of each purpose, in table order. A new list
    /// on each call; the rows are the table's own.
    std::vector<const MissionCommon*> Get_AchievementDatas(bool _oneofthem) const;
    /// The number of rows of the purpose (its last step); 0 when it has none.
    int Get_PurposeCount(ePurpose _purpose) const;
    /// The first row of the purpose with that step, or null.
    const MissionCommon* Get_AchievementData(ePurpose _p, int _step) const;
};
