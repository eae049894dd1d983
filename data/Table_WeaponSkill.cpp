/*
 * Loads the damage and enchant figures of weapon skills and looks them up by equipment kind and
 * level. Awake turns each JSON row into one list of levels and stores it under the row's kind.
 * Get_WeaponSkillDmg goes through Get_WeaponSkillData, so both share the same bounds check.
 */
#include "data/Table_WeaponSkill.h"

#include <string>

#include "data/MyValue.h"
#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"

namespace {

const TableRegistration registration("Table_WeaponSkill", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_WeaponSkill>(std::move(json));
});

}  // namespace

Table_WeaponSkill* Table_WeaponSkill::Instance()
{
    return Registered<Table_WeaponSkill>::get();
}

void Table_WeaponSkill::Awake()
{
    Registered<Table_WeaponSkill>::set(this);
    LoadRows("table_weaponskill", false, [this](TableRowReader& row) {
        eEquipType kind = eEquipType::a01_Weapon;
        // Tested before the read, since otherwise a row without a kind would be stored under the
        // initial a01_Weapon.
        if (!row.Has("WeaopnID")) {
            return;
        }
        row.Read("WeaopnID", kind);
        std::vector<WeaponSkillData> levels;
        // Each stored kind gets the full number of levels, read from numbered columns: level 3
        // takes Damage3, Percentage3 and Amount3 and lands at position 2.
        for (int level = 1; level <= MyValue::MaxWeaponSkillLevel; ++level) {
            const std::string digits = std::to_string(level);
            WeaponSkillData data;
            if (const std::optional<float> damage = row.ReadOptionalFloat("Damage" + digits)) {
                // The table figure is in hundredths, so 150 becomes 1.5. Without a figure, Damage
                // keeps its default.
                data.Damage = static_cast<float>(static_cast<double>(*damage) * 0.01);
            }
            row.Read("Percentage" + digits, data.EnchantPercentage);
            row.Read("Amount" + digits, data.EnchantAmount);
            levels.push_back(data);
        }
        if (!Dic_WeaponSkillDmg.TryAdd(kind, std::move(levels))) {
            row.Fail("the kind \"" + std::string(EnumToName(kind).value_or("?")) + "\" repeats an earlier row");
        }
    });
}

const WeaponSkillData* Table_WeaponSkill::Get_WeaponSkillData(eEquipType _equiptype, int _level) const
{
    const std::vector<WeaponSkillData>* levels = Dic_WeaponSkillDmg.Find(_equiptype);
    // The lower bound matters: level 0 would pass the size test and then index position -1.
    if (levels == nullptr || _level < 1 || static_cast<std::size_t>(_level) > levels->size()) {
        return nullptr;
    }
    return &(*levels)[static_cast<std::size_t>(_level - 1)];
}

float Table_WeaponSkill::Get_WeaponSkillDmg(eEquipType _equiptype, int _level) const
{
    const WeaponSkillData* data = Get_WeaponSkillData(_equiptype, _level);
    return data != nullptr ? data->Damage : 0.0f;
}
