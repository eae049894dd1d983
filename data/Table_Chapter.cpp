/*
 * Loads the chapter sections with their rewards, stage limit, name and icon into a vector. The
 * registered factory builds the component around its JSON, then Awake publishes it and appends one
 * record per row.
 */
#include "data/Table_Chapter.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_Chapter", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_Chapter>(std::move(json));
});

}  // namespace

Table_Chapter* Table_Chapter::Instance()
{
    return Registered<Table_Chapter>::get();
}

void Table_Chapter::Awake()
{
    Registered<Table_Chapter>::set(this);
    LoadRows("table_chapter", false, [this](TableRowReader& row) {
        ChapterTableData data;
        row.Read("Chapter", data.Chapter);
        // The four rewards are separate column pairs, type and amount under the same digit.
        // Another reward needs a new pair here and in ChapterTableData.
        row.Read("RewardType1", data.RewardType1);
        row.Read("RewardAmount1", data.RewardAmount1);
        row.Read("RewardType2", data.RewardType2);
        row.Read("RewardAmount2", data.RewardAmount2);
        row.Read("RewardType3", data.RewardType3);
        row.Read("RewardAmount3", data.RewardAmount3);
        row.Read("RewardType4", data.RewardType4);
        row.Read("RewardAmount4", data.RewardAmount4);
        row.Read("StageMax", data.StageMax);
        row.Read("Name", data.Name);
        row.Read("Icon", data.Icon);
        // Moved only after the last cell is read, since data must not be relied on afterwards.
        list_ChapterTableData.push_back(std::move(data));
    });
}
