#pragma once
// One relic kind (a row of Table_Relic) and the relic formulas.

#include <string>

#include "data/eRelic.h"
#include "data/eRelicSort.h"
#include "data/eWeaponGrade.h"

/// A relic row. Fields in load order.
class RelicData {
public:
    /// The cell's text: the relic's collection key, icon sprite and the localisation key of its name.
    std::string RelicName;
    /// RelicName + "_Desc": the localisation key of its description.
    std::string RelicDesc;
    /// The same text as an eRelic (the look-up key).
    eRelic RelicID = static_cast<eRelic>(0);
    eRelicSort SortType = eRelicSort::Main;
    eWeaponGrade Grade = eWeaponGrade::None;
    /// Base of the volt cost.
    int Volt = 0;
    int MaxLv = 0;
    int TranscendenceMaxLv = 0;
    int ApplybyType = 0;
    /// Constant part of the effect, present once the relic has a level or a transcendence level.
    float StartValue = 0.0f;
    /// Effect added per level.
    float ValueIncrease = 0.0f;
    int TranscendenceProbability = 0;
    /// Share of the level part added per transcendence level.
    float TranscendenceValueIncrease = 0.0f;
    /// Growth of the cost exponent per level.
    float VoltIncrease = 0.0f;
    int Drawlots = 0;

    /// 0 when both levels are 0 or less; else a + StartValue + a x TranscendenceValueIncrease x _tlv
    /// with a = ValueIncrease x _lv taken in single precision.
    double Get_Value(int _lv, int _tlv) const;
    /// The effect at the side's current levels (0 when the side has no record of this relic).
    double Get_CurValue(bool bEnemy) const;
    /// The player's effect one level (_lv) and/or one transcendence level (_tlv) higher.
    double Get_NextValue(bool _lv, bool _tlv) const;
    /// Volts for the level-up from `_lv`: Volt ^ (VoltIncrease x (_lv - 1) + 1.05) in single precision,
    /// less the player's Relic_RelicVoltDown percent; never below 0.
    double Get_Volt(int _lv) const;
    /// "relic_icon01" for D, "relic_icon02" for C, "relic_icon03" for B, "relic_icon04" otherwise.
    std::string Get_BGSpriteName() const;
};
