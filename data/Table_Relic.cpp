/*
 * Loads the relic rows into list_RelicData and serves them by grade or by relic kind. One text
 * cell, RelicID, supplies the row's name, its description key and its enum value; the other
 * columns are read straight into their fields. Both look-ups give out pointers into the list
 * rather than copies, so they stay valid only while the list is left in place.
 */
#include "data/Table_Relic.h"

#include <algorithm>

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Relic", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Relic>(std::move(json));
});

}  // namespace

Table_Relic* Table_Relic::Instance()
{
    return Registered<Table_Relic>::get();
}

void Table_Relic::Awake()
{
    Registered<Table_Relic>::set(this);
    LoadRows("table_relic", true, [this](TableRowReader& row) {
        RelicData data;
        // The name is taken before the column check, so the column is required.
        data.RelicName = row.RequireText("RelicID");
        // The description key is derived, not read from a column: a RelicID of "Abc" gives
        // "Abc_Desc". Renaming a relic in the table therefore changes both keys.
        data.RelicDesc = data.RelicName + "_Desc";
        if (row.Has("RelicID")) {
            // Converts the text already taken above, so the name and the enum value come from the
            // same cell.
            data.RelicID = row.ToEnum<eRelic>("RelicID", data.RelicName);
        }
        row.Read("SortType", data.SortType);
        row.Read("Grade", data.Grade);
        row.Read("Volt", data.Volt);
        row.Read("MaxLv", data.MaxLv);
        row.Read("TranscendenceMaxLv", data.TranscendenceMaxLv);
        row.Read("ApplybyType", data.ApplybyType);
        row.Read("StartValue", data.StartValue);
        row.Read("ValueIncrease", data.ValueIncrease);
        row.Read("TranscendenceProbability", data.TranscendenceProbability);
        row.Read("TranscendenceValueIncrease", data.TranscendenceValueIncrease);
        row.Read("VoltIncrease", data.VoltIncrease);
        row.Read("Drawlots", data.Drawlots);
        list_RelicData.push_back(std::move(data));
    });
}

std::vector<const RelicData*> Table_Relic::Get_RelicDataList(const std::vector<eWeaponGrade>& _grades) const
{
    std::vector<const RelicData*> rows;
    for (const RelicData& data : list_RelicData) {
        // The None test stands apart from the search so that a row without a grade stays out even
        // if the caller lists None.
        if (data.Grade != eWeaponGrade::None && std::find(_grades.begin(), _grades.end(), data.Grade) != _grades.end()) {
            rows.push_back(&data);
        }
    }
    return rows;
}

const RelicData* Table_Relic::Get_RelicData(eRelic _relic) const
{
    for (const RelicData& data : list_RelicData) {
        if (data.RelicID == _relic) {
            return &data;
        }
    }
    return nullptr;
}
