/*
 * Maps account levels to experience totals and back. Awake fills dic_UserLevelTableData from the
 * JSON rows, and the look-ups read only that dictionary. The search by experience and the last
 * level both follow table order, so the rows must stand in rising order for their answers to make
 * sense.
 */
#include "data/Table_UserLevel.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_UserLevel", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_UserLevel>(std::move(json));
});

}  // namespace

Table_UserLevel* Table_UserLevel::Instance()
{
    return Registered<Table_UserLevel>::get();
}

void Table_UserLevel::Awake()
{
    Registered<Table_UserLevel>::set(this);
    LoadRows("table_userlevel", true, [this](TableRowReader& row) {
        int level = 0;
        double needExp = 0.0;
        row.Read("Level", level);
        row.Read("NeedExp", needExp);
        if (!dic_UserLevelTableData.TryAdd(level, needExp)) {
            row.Fail("the level " + std::to_string(level) + " repeats an earlier row");
        }
    });
}

int Table_UserLevel::Get_Level_byExp(double _exp) const
{
    // Table order, not the order of the level numbers; a row whose NeedExp equals the total is passed.
    for (const auto& [level, needExp] : dic_UserLevelTableData) {
        // With rows 1: 100 and 2: 250, a total of 99 gives level 1, 100 gives level 2, and 250
        // falls through to the last level, 2.
        if (needExp > _exp) {
            return level;
        }
    }
    return Get_LastLevel();
}

double Table_UserLevel::Get_NeedExp(int _level) const
{
    const double* needExp = dic_UserLevelTableData.Find(_level);
    return needExp != nullptr ? *needExp : 0.0;
}

double Table_UserLevel::Get_PreviousNeedExp(int _level) const
{
    if (_level < 2) {
        return 0.0;
    }
    return Get_NeedExp(_level - 1);
}

int Table_UserLevel::Get_LastLevel() const
{
    // Last by position, not by number: rows 1, 3, 2 give 2.
    const auto* last = dic_UserLevelTableData.Last();
    return last != nullptr ? last->first : 0;
}
