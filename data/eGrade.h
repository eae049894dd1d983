#pragma once
// The grade scale of the skill-item table (and of the web grade colours).

#include "framework/EnumNames.h"

enum class eGrade : int {
    None = 0,
    a01_Normal = 1,
    a02_Rare = 2,
    a03_Unique = 3,
    a04_Epic = 4,
    a05_PerfectEpic = 5,
    a06_Legend = 6,
    Max = 7,
};

template <>
struct EnumNames<eGrade> {
    static constexpr EnumName<eGrade> values[] = {
        {"None", eGrade::None},
        {"a01_Normal", eGrade::a01_Normal},
        {"a02_Rare", eGrade::a02_Rare},
        {"a03_Unique", eGrade::a03_Unique},
        {"a04_Epic", eGrade::a04_Epic},
        {"a05_PerfectEpic", eGrade::a05_PerfectEpic},
        {"a06_Legend", eGrade::a06_Legend},
        {"Max", eGrade::Max},
    };
};
