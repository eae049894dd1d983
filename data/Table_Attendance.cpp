/*
 * Reads the attendance rows into a vector when the component created by the registered factory
 * wakes, keeping them in the order they arrive.
 */
#include "data/Table_Attendance.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Attendance", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Attendance>(std::move(json));
});

}  // namespace

Table_Attendance* Table_Attendance::Instance()
{
    return Registered<Table_Attendance>::get();
}

void Table_Attendance::Awake()
{
    // Published before the rows are read, so a non-null Instance alone does not prove that the
    // list is filled.
    Registered<Table_Attendance>::set(this);
    LoadRows("table_attendance", false, [this](TableRowReader& row) {
        AttendanceData data;
        row.Read("Day", data.Day);
        row.Read("ID", data.ID);
        row.Read("Goods", data.Goods);
        row.Read("Amount", data.Amount);
        list_AttendanceData.push_back(std::move(data));
    });
}
