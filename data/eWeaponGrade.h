#pragma once
// The grade of weapons, symbols and relics and the tier number of heroes.

#include "framework/EnumNames.h"

enum class eWeaponGrade : int {
    None = 0,
    F = 1,
    D = 2,
    C = 3,
    B = 4,
    A = 5,
    S = 6,
    R = 7,
    Max = 8,
};

template <>
struct EnumNames<eWeaponGrade> {
    static constexpr EnumName<eWeaponGrade> values[] = {
        {"None", eWeaponGrade::None},
        {"F", eWeaponGrade::F},
        {"D", eWeaponGrade::D},
        {"C", eWeaponGrade::C},
        {"B", eWeaponGrade::B},
        {"A", eWeaponGrade::A},
        {"S", eWeaponGrade::S},
        {"R", eWeaponGrade::R},
        {"Max", eWeaponGrade::Max},
    };
};
