/*
 * Turns the achievement table's JSON rows into MissionCommon records and answers lookups over
 * them. The registration holds a factory that adds the component to a scene object, and waking
 * that component publishes it through Registered and fills the list. The lookups scan the list
 * from the front, so table order decides which matching row is found first.
 */
#include "data/Table_Achievement.h"

#include <set>

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Achievement", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Achievement>(std::move(json));
});

}  // namespace

Table_Achievement* Table_Achievement::Instance()
{
    return Registered<Table_Achievement>::get();
}

void Table_Achievement::Awake()
{
    Registered<Table_Achievement>::set(this);
    LoadRows("table_achievement", false, [this](TableRowReader& row) {
        MissionCommon data;
        row.Read("ID", data.ID);
        row.Read("Step", data.Step);
        row.Read("Purpose", data.Purpose);
        row.Read("Count", data.Count);
        row.Read("RewardType", data.RewardType);
        row.Read("RewardAmount", data.RewardAmount);
        List_AchievementData.push_back(data);
    });
}

std::vector<const MissionCommon*> Table_Achievement::Get_AchievementDatas(bool _oneofthem) const
{
    std::vector<const MissionCommon*> rows;
    std::set<ePurpose> seen;
    for (const MissionCommon& data : List_AchievementData) {
        // With _oneofthem false the test ends before the set is touched. With true, insert reports
        // false for a purpose met before: A step 1, A step 2, B step 1 give A step 1 and B step 1.
        if (_oneofthem && !seen.insert(data.Purpose).second) {
            continue;
        }
        // Points into List_AchievementData, so growing that vector later can leave these pointers
        // dangling.
        rows.push_back(&data);
    }
    return rows;
}

int Table_Achievement::Get_PurposeCount(ePurpose _purpose) const
{
    int count = 0;
    for (const MissionCommon& data : List_AchievementData) {
        if (data.Purpose == _purpose) {
            ++count;
        }
    }
    return count;
}

const MissionCommon* Table_Achievement::Get_AchievementData(ePurpose _p, int _step) const
{
    for (const MissionCommon& data : List_AchievementData) {
        if (data.Purpose == _p && data.Step == _step) {
            return &data;
        }
    }
    return nullptr;
}
