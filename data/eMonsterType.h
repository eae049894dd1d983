#pragma once
// A monster's behaviour class, also the damage kind handed to a hit.

#include "framework/EnumNames.h"

enum class eMonsterType : int {
    None = 0,
    Melee = 1,
    Ranged = 2,
    Boss = 3,
    Stop = 4,
    Trap = 5,
    BodyCollsion = 6,
};

template <>
struct EnumNames<eMonsterType> {
    static constexpr EnumName<eMonsterType> values[] = {
        {"None", eMonsterType::None},
        {"Melee", eMonsterType::Melee},
        {"Ranged", eMonsterType::Ranged},
        {"Boss", eMonsterType::Boss},
        {"Stop", eMonsterType::Stop},
        {"Trap", eMonsterType::Trap},
        {"BodyCollsion", eMonsterType::BodyCollsion},
    };
};
