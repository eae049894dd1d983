/*
 * Numbers the relic groups from 0 and names them through EnumNames; with no None value, a
 * zero-initialised eRelicSort means Main.
 */
#pragma once
// The relic page's groups.

#include "framework/EnumNames.h"

enum class eRelicSort : int {
    Main = 0,
    Party = 1,
    Adventure = 2,
    Util = 3,
};

template <>
struct EnumNames<eRelicSort> {
    static constexpr EnumName<eRelicSort> values[] = {
        {"Main", eRelicSort::Main},
        {"Party", eRelicSort::Party},
        {"Adventure", eRelicSort::Adventure},
        {"Util", eRelicSort::Util},
    };
};
