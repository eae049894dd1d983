/*
 * Loads the season-pass steps into list_SeasonPassTableData and finds one by its step number.
 * Awake publishes the instance, then fills the list in table order; the look-up returns a pointer
 * into it.
 */
#include "data/Table_SeasonPass.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_SeasonPass", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_SeasonPass>(std::move(json));
});

}  // namespace

Table_SeasonPass* Table_SeasonPass::Instance()
{
    return Registered<Table_SeasonPass>::get();
}

void Table_SeasonPass::Awake()
{
    Registered<Table_SeasonPass>::set(this);
    LoadRows("table_seasonpass", true, [this](TableRowReader& row) {
        SeasonPassTableData data;
        row.Read("Step", data.Step);
        row.Read("Point", data.Point);
        row.Read("FreeRewardCount", data.FreeRewardCount);
        row.Read("GoldRewardCount", data.GoldRewardCount);
        row.Read("StarRewardCount", data.StarRewardCount);
        row.Read("ChargePointDia", data.ChargePointDia);
        row.Read("ChargePointAD", data.ChargePointAD);
        row.Read("FreeRewardType", data.FreeRewardType);
        row.Read("GoldRewardType", data.GoldRewardType);
        row.Read("StarRewardType", data.StarRewardType);
        list_SeasonPassTableData.push_back(data);
    });
}

const SeasonPassTableData* Table_SeasonPass::Get_SeasonPassTableData(int _step) const
{
    // Matches the Step value, not the position in the list, so steps need not start at 0 or be
    // sorted. A number that no row carries, such as a gap between two steps, gives null just as
    // one past the end does.
    for (const SeasonPassTableData& data : list_SeasonPassTableData) {
        if (data.Step == _step) {
            return &data;
        }
    }
    return nullptr;
}
