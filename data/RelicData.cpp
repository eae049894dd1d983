/*
 * Turns a relic's stored levels into its effect and prices its level-up. Get_CurValue and
 * Get_NextValue fetch the levels from SideCollections and share Get_Value; Get_Volt reads a
 * discount that is itself a relic effect, found through RelicStat.
 */
#include "data/RelicData.h"

#include <algorithm>

#include "data/GearMath.h"
#include "data/RelicStat.h"
#include "data/SideCollections.h"

double RelicData::Get_Value(int _lv, int _tlv) const
{
    if (_lv <= 0 && _tlv <= 0) {
        return 0.0;
    }
    // ValueIncrease 2 at level 10 gives a = 20; StartValue 5, TranscendenceValueIncrease 0.5 and
    // _tlv 3 then make 20 + 5 + 30 = 55.
    const double a = ValueIncrease * static_cast<float>(_lv);
    // Transcendence multiplies only the level part.
    return a + static_cast<double>(StartValue) + a * static_cast<double>(TranscendenceValueIncrease) * _tlv;
}

double RelicData::Get_CurValue(bool bEnemy) const
{
    const std::optional<SideCollections::RelicLevels> levels = SideCollections::RelicLevel(bEnemy, RelicName);
    if (!levels) {
        return 0.0;
    }
    return Get_Value(levels->Level, levels->TranscendenceLevel);
}

double RelicData::Get_NextValue(bool _lv, bool _tlv) const
{
    const std::optional<SideCollections::RelicLevels> levels = SideCollections::RelicLevel(false, RelicName);
    // A relic without a record starts from zero levels, so the preview shows its first level.
    const SideCollections::RelicLevels now = levels.value_or(SideCollections::RelicLevels{});
    return Get_Value(now.Level + (_lv ? 1 : 0), now.TranscendenceLevel + (_tlv ? 1 : 0));
}

double RelicData::Get_Volt(int _lv) const
{
    const float exponent = VoltIncrease * static_cast<float>(_lv - 1) + 1.05f;
    const double x = GearMath::PowF(static_cast<float>(Volt), exponent);
    // The player's own discount, also when a cost is shown for anything else.
    const double discount = RelicStat::Get_RelicStat(false, eRelic::Relic_RelicVoltDown);
    // A discount of 20 turns x = 1000 into 1000 - 200 = 800.
    const double cost = x + (discount * x) / -100.0;
    // A discount of 100 % or more would make a level-up pay volts.
    return std::max(cost, 0.0);
}

std::string RelicData::Get_BGSpriteName() const
{
    switch (Grade) {
    case eWeaponGrade::D:
        return "relic_icon01";
    case eWeaponGrade::C:
        return "relic_icon02";
    case eWeaponGrade::B:
        return "relic_icon03";
    default:
        return "relic_icon04";
    }
}
