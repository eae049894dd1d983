/*
 * Loads the daily missions into the same MissionCommon record that achievements use and finds one
 * by its purpose. Awake publishes the component created by the registered factory, then fills the
 * list that the lookup scans.
 */
#include "data/Table_DailyMission.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_DailyMission", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_DailyMission>(std::move(json));
});

}  // namespace

Table_DailyMission* Table_DailyMission::Instance()
{
    return Registered<Table_DailyMission>::get();
}

void Table_DailyMission::Awake()
{
    Registered<Table_DailyMission>::set(this);
    LoadRows("table_dailymission", false, [this](TableRowReader& row) {
        MissionCommon data;
        row.Read("ID", data.ID);
        row.Read("Purpose", data.Purpose);
        row.Read("Count", data.Count);
        row.Read("RewardType", data.RewardType);
        row.Read("RewardAmount", data.RewardAmount);
        // Set by code because no cell supplies it. Achievement steps count up from 1, so -2 cannot
        // collide with one.
        data.Step = DailyStep;
        list_DailyMissionData.push_back(data);
    });
}

const MissionCommon* Table_DailyMission::Get_DailyMissionData(ePurpose _purpose) const
{
    // If a purpose occurs twice, the earlier row wins and the later one is reachable only through
    // the full list.
    for (const MissionCommon& data : list_DailyMissionData) {
        if (data.Purpose == _purpose) {
            return &data;
        }
    }
    return nullptr;
}
