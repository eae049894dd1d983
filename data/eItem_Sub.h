/*
 * Fixes the number of each package sub-type and pairs it with its text name through a
 * specialisation of EnumNames, so code that is generic over enums can find the names by type. The
 * enum and the name list are written out separately, so a new sub-type has to be entered in both.
 */
#pragma once
// The package sub-type of a shop row; None for a product that is no package. Package_Limit1, Package_Month4,
// Package_Weekly6 and Package_Daily3 are the free package of each period.

#include "framework/EnumNames.h"

// Values run without gaps and are grouped by period: limited 1 to 6, monthly 7 to 10, 30 days 11
// and 12, weekly 13 to 18, daily 19 to 21. The digit in a name is its place in the group, not its
// value: Package_Weekly1 is 13. Max is one past the last package.
enum class eItem_Sub : int {
    None = 0,
    Package_Limit1 = 1,
    Package_Limit2 = 2,
    Package_Limit3 = 3,
    Package_Limit4 = 4,
    Package_Limit5 = 5,
    Package_Limit6 = 6,
    Package_Month1 = 7,
    Package_Month2 = 8,
    Package_Month3 = 9,
    Package_Month4 = 10,
    Package_30Days1 = 11,
    Package_30Days2 = 12,
    Package_Weekly1 = 13,
    Package_Weekly2 = 14,
    Package_Weekly3 = 15,
    Package_Weekly4 = 16,
    Package_Weekly5 = 17,
    Package_Weekly6 = 18,
    Package_Daily1 = 19,
    Package_Daily2 = 20,
    Package_Daily3 = 21,
    Max = 22,
};

template <>
struct EnumNames<eItem_Sub> {
    static constexpr EnumName<eItem_Sub> values[] = {
        {"None", eItem_Sub::None},
        {"Package_Limit1", eItem_Sub::Package_Limit1},
        {"Package_Limit2", eItem_Sub::Package_Limit2},
        {"Package_Limit3", eItem_Sub::Package_Limit3},
        {"Package_Limit4", eItem_Sub::Package_Limit4},
        {"Package_Limit5", eItem_Sub::Package_Limit5},
        {"Package_Limit6", eItem_Sub::Package_Limit6},
        {"Package_Month1", eItem_Sub::Package_Month1},
        {"Package_Month2", eItem_Sub::Package_Month2},
        {"Package_Month3", eItem_Sub::Package_Month3},
        {"Package_Month4", eItem_Sub::Package_Month4},
        {"Package_30Days1", eItem_Sub::Package_30Days1},
        {"Package_30Days2", eItem_Sub::Package_30Days2},
        {"Package_Weekly1", eItem_Sub::Package_Weekly1},
        {"Package_Weekly2", eItem_Sub::Package_Weekly2},
        {"Package_Weekly3", eItem_Sub::Package_Weekly3},
        {"Package_Weekly4", eItem_Sub::Package_Weekly4},
        {"Package_Weekly5", eItem_Sub::Package_Weekly5},
        {"Package_Weekly6", eItem_Sub::Package_Weekly6},
        {"Package_Daily1", eItem_Sub::Package_Daily1},
        {"Package_Daily2", eItem_Sub::Package_Daily2},
        {"Package_Daily3", eItem_Sub::Package_Daily3},
        {"Max", eItem_Sub::Max},
    };
};
