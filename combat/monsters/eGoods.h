#pragma once
// What a pickup carries. The death state makes gold and volt pickups only.

enum class eGoods : int {
    a01_Money_GO = 0,
    a02_Money_GE = 1,
    a03_Key1 = 2,
    a04_Key2 = 3,
    a05_Item = 4,
    a06_Money_EN = 5,
    a07_Reincarnation = 6,
    a08_Scroll1 = 7,
    a09_Scroll2 = 8,
    a10_Scroll3 = 9,
    a11_Scroll4 = 10,
    a12_Scroll5 = 11,
    a13_ScrollAll = 12,
    a14_ItemEpic = 13,
    a15_Key1Piece = 14,
    a16_WeaponSkillStone = 15,
    a17_Money_VOLT = 16,
    Max = 17,
};
