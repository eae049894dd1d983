#pragma once
// Two values per grade for one equipment kind (a row of Table_SkillItem).

#include "data/eEquipType.h"

/// A skill-item row: for grades 1 to 6 a first and a second value (columns "GradeN-1", "GradeN-2").
struct SkillItemData {
    eEquipType ID = eEquipType::a01_Weapon;
    float Grade1_1 = 0.0f;
    float Grade1_2 = 0.0f;
    float Grade2_1 = 0.0f;
    float Grade2_2 = 0.0f;
    float Grade3_1 = 0.0f;
    float Grade3_2 = 0.0f;
    float Grade4_1 = 0.0f;
    float Grade4_2 = 0.0f;
    float Grade5_1 = 0.0f;
    float Grade5_2 = 0.0f;
    float Grade6_1 = 0.0f;
    float Grade6_2 = 0.0f;
};
