#pragma once
// The skill-item table: two values per grade for each equipment kind.

#include <vector>

#include "data/SkillItemData.h"
#include "data/TableBase_Json.h"
#include "data/eEquipType.h"
#include "data/eGrade.h"

/// Skill-item rows in table order.
class Table_SkillItem : public TableBase_Json {
public:
    explicit Table_SkillItem(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_SkillItem* Instance();

    /// Sets Instance, then loads "table_skillitem" ("version" 1 required).
    void Awake() override;

    /// The rows in table order.
    std::vector<SkillItemData> list_SkillItemData;

    /// The first row whose ID is `_type`, or null.
    const SkillItemData* Get_SkillitemData(eEquipType _type) const;
    /// A new list of two floats: the grade's first and second value. a02_Rare to a06_Legend pick grades
    /// 2 to 6; None, a01_Normal and Max pick grade 1. A kind without a row gives 0 and 0.
    std::vector<float> Get_SkillItemValue(eEquipType _type, eGrade _grade) const;
};
