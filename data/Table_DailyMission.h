#pragma once
// The daily mission table: one target per purpose, reset every server day.

#include <vector>

#include "data/MissionCommon.h"
#include "data/TableBase_Json.h"
#include "data/ePurpose.h"

/// Daily missions in table order; every row holds Step -2.
class Table_DailyMission : public TableBase_Json {
public:
    /// The Step every daily row holds, telling it from an achievement step.
    static constexpr int DailyStep = -2;

    explicit Table_DailyMission(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_DailyMission* Instance();

    /// Sets Instance, then loads "table_dailymission" (no version check; no "Step" column is read).
    void Awake() override;

    /// The rows in table order.
    std::vector<MissionCommon> list_DailyMissionData;

    /// The row list itself.
    const std::vector<MissionCommon>& Get_DailyMissionDatas() const { return list_DailyMissionData; }
    /// The first row of the purpose, or null.
    const MissionCommon* Get_DailyMissionData(ePurpose _purpose) const;
};
