/*
 * Loads the weapons into an ordered dictionary, filters them by grade and sums the bonuses of
 * owned weapons. Awake publishes the component, then reads each row in two phases: identity, texts
 * and placement go into a local record, which is inserted, and the grade and stats are written
 * into the stored entry. The bonus getters walk the obtained ids of a side, look each one up in
 * this dictionary and add a share of the chosen ratio.
 */
#include "data/Table_PcWeapon.h"

#include <algorithm>

#include "data/GearMath.h"
#include "data/SideCollections.h"
#include "data/TableRegistry.h"
#include "data/TableRowReader.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"

namespace {

const TableRegistration registration("Table_PcWeapon", [](engine::SceneObject& holder, TextAsset json) {
    holder.addComponent<Table_PcWeapon>(std::move(json));
});

// Linear search through the caller's grades. A row graded None is rejected even if the list
// contains None, and an empty list selects no rows.
bool listed(const std::vector<eWeaponGrade>& grades, eWeaponGrade grade)
{
    return grade != eWeaponGrade::None && std::find(grades.begin(), grades.end(), grade) != grades.end();
}

}  // namespace

Table_PcWeapon* Table_PcWeapon::Instance()
{
    return Registered<Table_PcWeapon>::get();
}

void Table_PcWeapon::Awake()
{
    Registered<Table_PcWeapon>::set(this);
    LoadRows("table_pcweapon", true, [this](TableRowReader& row) {
        PcWeaponData data;
        // The id is taken before the column check, so the column is required.
        data.ID = row.RequireText("PCWeapon");
        if (row.Has("PCWeapon")) {
            // The text stays in data.ID as well, so the record keeps both the id as written and
            // the enum value used as its key.
            data.PCWeapon = row.ToEnum<ePcWeapon>("PCWeapon", data.ID);
        }
        row.Read("NextComposite", data.NextComposite);
        row.Read("Pre", data.Pre);
        row.Read("Desc", data.Desc);
        row.Read("ItemIcon", data.ItemIcon);
        row.Read("Ani", data.Ani);
        // The column is spelled "Prefab" and the field Prefap. The string has to match the table's
        // column, so renaming the field must not change it.
        row.Read("Prefab", data.Prefap);
        row.Read("Hand", data.Hand);
        row.Read("Scale", data.Scale);
        row.Read("ThrowRotate", data.ThrowRotate);
        row.Read("ThrowSpeed", data.ThrowSpeed);
        row.Read("AniSpeed", data.AniSpeed);
        row.Read("AttackTic", data.AttackTic);
        // Position and Rotate are required and read before the insertion, so a row lacking either
        // does not enter the dictionary.
        data.Position = row.RequireVector3("Position");
        data.Rotate = row.RequireVector3("Rotate");
        // The row enters the dictionary here; the grade and stats are filled into it afterwards, so a
        // bad stat cell leaves this row in with the stats read so far.
        const ePcWeapon key = data.PCWeapon;
        // A repeated key stops here, before any stat is read, so the earlier weapon's entry is not
        // overwritten by the later row.
        if (!dic_PcWeapon.TryAdd(key, std::move(data))) {
            row.Fail("the key \"" + std::string(EnumToName(key).value_or("?")) + "\" repeats an earlier row");
        }
        // data has been moved from, so the remaining cells must go to the stored entry. Find
        // cannot come back empty here, because TryAdd has just accepted this key.
        PcWeaponData& entry = *dic_PcWeapon.Find(key);
        row.Read("Grade", entry.Grade);
        row.Read("Star", entry.Star);
        row.Read("Stone", entry.Stone);
        row.Read("CompositeProbability", entry.CompositeProbability);
        row.Read("Drawlots", entry.Drawlots);
        row.Read("Attack", entry.Attack);
        row.Read("CriUp", entry.CriUp);
        row.Read("CriDmg", entry.CriDmg);
        row.Read("MoveUp", entry.MoveUp);
        row.Read("AttackSpeed", entry.AttackSpeed);
        row.Read("AttackIncrease", entry.AttackIncrease);
        row.Read("CriUpIncrease", entry.CriUpIncrease);
        row.Read("CriDmgIncrease", entry.CriDmgIncrease);
        row.Read("MoveUpIncrease", entry.MoveUpIncrease);
        row.Read("AttackSpeedIncrease", entry.AttackSpeedIncrease);
    });
}

OrderedDictionary<ePcWeapon, const PcWeaponData*> Table_PcWeapon::Get_dic_PcWeaponData(
    const std::vector<eWeaponGrade>& _grades) const
{
    OrderedDictionary<ePcWeapon, const PcWeaponData*> rows;
    for (const auto& [key, data] : dic_PcWeapon) {
        if (listed(_grades, data.Grade)) {
            // The result borrows rows from dic_PcWeapon instead of copying them, so it must not
            // outlive the table or a change that moves its entries.
            rows.TryAdd(key, &data);
        }
    }
    return rows;
}

namespace {

// The owned-weapon bonus: every obtained weapon adds its share of one of its ratios.
double sumOwnedWeapons(const Table_PcWeapon& table, bool bEnemy, double (PcWeaponData::*ratio)(bool, bool, bool) const)
{
    // With no obtained weapons the callback does not run and the bonus is 0.
    double sum = 0.0;
    SideCollections::ForEachObtainedWeapon(bEnemy, [&](const std::string& id) {
        const PcWeaponData* data = table.GetPcWeaponData(VoUtil::StringToEnum<ePcWeapon>(id));
        // An id with no row is reported and adds nothing. The return ends only this callback, so
        // one unknown id does not cost the side its other weapons' bonuses.
        if (data == nullptr) {
            SideCollections::ReportSkipped(bEnemy, "Weapons", id, "no weapon row has this id");
            return;
        }
        // The share is applied to each weapon before adding. At a share of 0.1, two weapons with
        // ratios 4 and 6 give 0.4 + 0.6 = 1.0. The outer flags stay false, so only the side varies
        // between calls.
        sum += GearMath::OwnedShare() * (data->*ratio)(false, bEnemy, false);
    });
    return sum;
}

}  // namespace

// Sums the attack ratio, where the symbol table's function of the same name sums HP.
double Table_PcWeapon::GetHaveValue(bool bEnemy) const
{
    return sumOwnedWeapons(*this, bEnemy, &PcWeaponData::GetAttackRatio);
}

// Passes GetUICriDmgRatio, so a change to that ratio also changes this bonus. The walk over the
// ids is the same as for attack.
double Table_PcWeapon::GetHaveCriDmg(bool bEnemy) const
{
    return sumOwnedWeapons(*this, bEnemy, &PcWeaponData::GetUICriDmgRatio);
}
