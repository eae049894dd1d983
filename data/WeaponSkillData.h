#pragma once
// The figures of one weapon-skill level of one equipment kind.

/// One level of Table_WeaponSkill: the cell "Damage<level>" x 0.01 and the two enchant figures.
struct WeaponSkillData {
    float Damage = 0.0f;
    int EnchantAmount = 0;
    int EnchantPercentage = 0;
};
