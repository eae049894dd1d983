#pragma once
// One monster design (a row of Table_MonsterInfo). Monsters receive their own deep copy.

#include <string>
#include <vector>

#include "data/eMonsterType.h"

/// A monster row, fields in load order. A new row holds 0, empty texts, Type None and no colours.
struct MonsterData {
    /// Key of the row.
    int MonsterTableID = 0;
    /// Base hit points; the monster runtime replaces it on its copy by the strength row's HP.
    double HP = 0.0;
    /// The kind's eMonster name.
    std::string Name;
    /// Resource name under "Monster/" of the monster this one summons; "None" for none.
    std::string Summons;
    int SummonsCount = 0;
    /// Set to HP when the row loads.
    double MaxHP = 0.0;
    double Attack1 = 0.0;
    double Attack2 = 0.0;
    double Attack3 = 0.0;
    float AttackSpeed = 0.0f;
    float AttackCoolTime = 0.0f;
    float MoveSpeed = 0.0f;
    float CollsionSize = 0.0f;
    float Avoid = 0.0f;
    int Exp = 0;
    int Chapter = 0;
    eMonsterType Type = eMonsterType::None;
    /// Seconds; summoning kinds take their delays from it.
    float SummonsDalyTime = 0.0f;
    /// Colour strengths from the columns "1ColorPow" .. "7ColorPow" that are present, in that order.
    std::vector<float> listColorPow;
    /// Gold per kill; never set by the table (the runtime sets it on its copy).
    double Gold = 0.0;
};
