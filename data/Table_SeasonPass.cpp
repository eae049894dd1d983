#include "data/Table_SeasonPass.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

namespace {

WorldStatic<engine::Ref<Table_SeasonPass>>& instance()
{
    static WorldStatic<engine::Ref<Table_SeasonPass>> table;
    return table;
}

const TableRegistration registration("Table_SeasonPass", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_SeasonPass>(std::move(json));
});

}  // namespace

Table_SeasonPass* Table_SeasonPass::Instance()
{
    return instance().get().get();
}

void Table_SeasonPass::Awake()
{
    instance().get() = engine::Ref<Table_SeasonPass>(this);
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
    for (const SeasonPassTableData& data : list_SeasonPassTableData) {
        if (data.Step == _step) {
            return &data;
        }
    }
    return nullptr;
}
