/*
 * Ties each account section to a fixed integer and, through an EnumNames specialization, to a text
 * name.
 */
#pragma once
// The saved sections of the account; the number is the DataType of a section save.

#include "framework/EnumNames.h"

// Renumbering an entry changes the DataType its section is saved under; a new section takes an
// unused number, such as 13.
enum class eServerSave : int {
    // A value-initialized eServerSave holds this.
    None = 0,
    a1_Common = 1,
    a2_PC = 2,
    a3_Weapon = 3,
    a4_Symbol = 4,
    a5_Relic = 5,
    a6_Mission = 6,
    a7_Mail = 7,
    a8_Inventory = 8,
    a9_Adventure = 9,
    a10_SeasonPass = 10,
    a11_ChapterRewardInfo = 11,
    a12_Shop = 12,
};

template <>
struct EnumNames<eServerSave> {
    // Nothing here checks this table against the enum: an enumerator added without a row still
    // compiles, but has no text here.
    static constexpr EnumName<eServerSave> values[] = {
        {"None", eServerSave::None},
        {"a1_Common", eServerSave::a1_Common},
        {"a2_PC", eServerSave::a2_PC},
        {"a3_Weapon", eServerSave::a3_Weapon},
        {"a4_Symbol", eServerSave::a4_Symbol},
        {"a5_Relic", eServerSave::a5_Relic},
        {"a6_Mission", eServerSave::a6_Mission},
        {"a7_Mail", eServerSave::a7_Mail},
        {"a8_Inventory", eServerSave::a8_Inventory},
        {"a9_Adventure", eServerSave::a9_Adventure},
        {"a10_SeasonPass", eServerSave::a10_SeasonPass},
        {"a11_ChapterRewardInfo", eServerSave::a11_ChapterRewardInfo},
        {"a12_Shop", eServerSave::a12_Shop},
    };
};
