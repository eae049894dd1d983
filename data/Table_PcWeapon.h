#pragma once
// The weapon table.

#include <vector>

#include "data/OrderedDictionary.h"
#include "data/PcWeaponData.h"
#include "data/TableBase_Json.h"
#include "data/ePcWeapon.h"
#include "data/eWeaponGrade.h"

/// One row per hero weapon, keyed by ePcWeapon in table order.
class Table_PcWeapon : public TableBase_Json {
public:
    explicit Table_PcWeapon(TextAsset json) : TableBase_Json(std::move(json)) {}

    /// The loaded table of the current world, or null before it woke.
    static Table_PcWeapon* Instance();

    /// Sets Instance, then loads "table_pcweapon" ("version" 1 required). A repeated "PCWeapon", a
    /// missing "PCWeapon", "Position" or "Rotate", or a short vector stops the load.
    void Awake() override;

    /// The rows by weapon, in table order.
    OrderedDictionary<ePcWeapon, PcWeaponData> dic_PcWeapon;

    /// The dictionary itself.
    const OrderedDictionary<ePcWeapon, PcWeaponData>& Get_dic_PcWeaponData() const { return dic_PcWeapon; }
    /// A new dictionary, in table order, of the rows whose Grade is listed (None never matches).
    OrderedDictionary<ePcWeapon, const PcWeaponData*> Get_dic_PcWeaponData(const std::vector<eWeaponGrade>& _grades) const;
    /// The row, or null.
    const PcWeaponData* GetPcWeaponData(ePcWeapon _ePcWeapon) const { return dic_PcWeapon.Find(_ePcWeapon); }

    /// The side's owned-weapon attack bonus: 0.1 x GetAttackRatio(false, bEnemy, false) summed over
    /// the obtained weapons of the side (ids without a row are skipped and logged once).
    double GetHaveValue(bool bEnemy) const;
    /// The same sum over GetUICriDmgRatio(false, bEnemy, false).
    double GetHaveCriDmg(bool bEnemy) const;
};
