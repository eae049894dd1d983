/*
 * Loads the skill-item rows from JSON and answers look-ups of a value pair by equipment kind and
 * grade. The registration ties the table's name to a function that adds the component to a scene
 * object with its text. Awake then publishes the instance and appends one record per row to
 * list_SkillItemData, which both look-ups scan, so they find nothing until the load has run.
 */
#include "data/Table_SkillItem.h"

#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_SkillItem", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_SkillItem>(std::move(json));
});

}  // namespace

Table_SkillItem* Table_SkillItem::Instance()
{
    return Registered<Table_SkillItem>::get();
}

void Table_SkillItem::Awake()
{
    Registered<Table_SkillItem>::set(this);
    LoadRows("table_skillitem", true, [this](TableRowReader& row) {
        // A fresh record for each row keeps a value of the row before from carrying over.
        SkillItemData data;
        row.Read("ID", data.ID);
        row.Read("Grade1-1", data.Grade1_1);
        row.Read("Grade1-2", data.Grade1_2);
        row.Read("Grade2-1", data.Grade2_1);
        row.Read("Grade2-2", data.Grade2_2);
        row.Read("Grade3-1", data.Grade3_1);
        row.Read("Grade3-2", data.Grade3_2);
        row.Read("Grade4-1", data.Grade4_1);
        row.Read("Grade4-2", data.Grade4_2);
        row.Read("Grade5-1", data.Grade5_1);
        row.Read("Grade5-2", data.Grade5_2);
        row.Read("Grade6-1", data.Grade6_1);
        row.Read("Grade6-2", data.Grade6_2);
        list_SkillItemData.push_back(data);
    });
}

const SkillItemData* Table_SkillItem::Get_SkillitemData(eEquipType _type) const
{
    // A linear scan in table order. The load accepts a repeated ID, so the first such row wins.
    // The result points into the vector and is valid only while the list is left unchanged.
    for (const SkillItemData& data : list_SkillItemData) {
        if (data.ID == _type) {
            return &data;
        }
    }
    return nullptr;
}

std::vector<float> Table_SkillItem::Get_SkillItemValue(eEquipType _type, eGrade _grade) const
{
    const SkillItemData* data = Get_SkillitemData(_type);
    // A missing kind still gives two elements, so a caller can read both positions without testing
    // the size.
    if (data == nullptr) {
        return {0.0f, 0.0f};
    }
    switch (_grade) {
    case eGrade::a02_Rare:
        return {data->Grade2_1, data->Grade2_2};
    case eGrade::a03_Unique:
        return {data->Grade3_1, data->Grade3_2};
    case eGrade::a04_Epic:
        return {data->Grade4_1, data->Grade4_2};
    case eGrade::a05_PerfectEpic:
        return {data->Grade5_1, data->Grade5_2};
    case eGrade::a06_Legend:
        return {data->Grade6_1, data->Grade6_2};
    default:
        return {data->Grade1_1, data->Grade1_2};
    }
}
