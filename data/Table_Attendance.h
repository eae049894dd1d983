#pragma once
// The attendance table: the reward of each attendance step.

#include <vector>

#include "data/AttendanceData.h"
#include "data/TableBase_Json.h"

/// Attendance days in table order (the board shows one card per row in this order).
class Table_Attendance : public TableBase_Json {
public:
    explicit Table_Attendance(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_Attendance* Instance();

    /// Sets Instance, then loads "table_attendance" (no version check).
    void Awake() override;

    /// The rows in table order.
    std::vector<AttendanceData> list_AttendanceData;

    /// The row list itself.
    const std::vector<AttendanceData>& Get_AttendanceDatas() const { return list_AttendanceData; }
};
