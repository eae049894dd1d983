#pragma once
// The weapon-skill table: damage and enchant figures for each weapon-skill level of each equipment kind.

#include <vector>

#include "data/OrderedDictionary.h"
#include "data/TableBase_Json.h"
#include "data/WeaponSkillData.h"
#include "data/eEquipType.h"

/// One list of MyValue::MaxWeaponSkillLevel levels per equipment kind (position = level - 1).
class Table_WeaponSkill : public TableBase_Json {
public:
    explicit Table_WeaponSkill(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_WeaponSkill* Instance();

    /// Sets Instance, then loads "table_weaponskill" (no version check). A row without "WeaopnID" is
    /// skipped after the column check's line; a second row of a kind stops the load.
    void Awake() override;

    /// The levels of each kind, kinds in table order.
    OrderedDictionary<eEquipType, std::vector<WeaponSkillData>> Dic_WeaponSkillDmg;

    /// The kind's level `_level` (from 1), or null for a kind without a row or a level outside its list.
    const WeaponSkillData* Get_WeaponSkillData(eEquipType _equiptype, int _level) const;
    /// That level's Damage; 0 where Get_WeaponSkillData finds none.
    float Get_WeaponSkillDmg(eEquipType _equiptype, int _level) const;
};
