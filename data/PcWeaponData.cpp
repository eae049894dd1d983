/*
 * Computes a weapon's attack, critical, speed and movement figures from its table row and the
 * level stored for one side. Each formula takes a step from Get_WeaponLevel and scales the row's
 * base by it; the attack and critical damage formulas can add the bonus Table_PcWeapon gives for
 * owned weapons. With bHveCheck the step comes from the main hero's weapon, while base and growth
 * still come from this row, so a caller wanting main-weapon figures must call on that weapon's
 * row.
 */
#include "data/PcWeaponData.h"

#include <algorithm>

#include "data/GearMath.h"
#include "data/PCActorBase.h"
#include "data/RelicStat.h"
#include "data/SideCollections.h"
#include "data/Table_Localization.h"
#include "data/Table_PcWeapon.h"
#include "data/eRelic.h"
#include "framework/VoUtil.h"

namespace {

constexpr std::uint64_t SpeedStepCap = 100;

double ownedAttack(bool bEnemy)
{
    const Table_PcWeapon* table = Table_PcWeapon::Instance();
    return table != nullptr ? table->GetHaveValue(bEnemy) : 0.0;
}

double ownedCriDmg(bool bEnemy)
{
    const Table_PcWeapon* table = Table_PcWeapon::Instance();
    return table != nullptr ? table->GetHaveCriDmg(bEnemy) : 0.0;
}

}  // namespace

std::uint64_t PcWeaponData::Get_WeaponLevel(bool bHveCheck, bool bEnemy) const
{
    const PCActorBase* mainHero = PCActorBase::MainPcActor(bEnemy);
    if (!bEnemy && (!SideCollections::HasAccount(false) || mainHero == nullptr || !SideCollections::HasWeapons(false))) {
        return 0;
    }
    // The opponent's own-weapon query works without a main hero; the bHveCheck part guarantees
    // that mainHero is not null where it is read below.
    if (bEnemy && (!SideCollections::HasWeapons(true) || (bHveCheck && mainHero == nullptr))) {
        return 0;
    }
    std::string key = ID;
    if (bHveCheck) {
        if (mainHero->m_pPcWeaponData == nullptr) {
            return 0;
        }
        key = mainHero->m_pPcWeaponData->ID;
    }
    const std::optional<std::uint64_t> level = SideCollections::WeaponLevel(bEnemy, key);
    return level ? GearMath::StepOf(*level) : 0;
}

float PcWeaponData::attackAt(std::uint64_t step) const
{
    // At step 0 the power is 1 and the base stands: Attack 150 gives 1.5, and with AttackIncrease
    // 2 step 3 gives 12.
    return (Attack * 0.01f) * GearMath::PowF(AttackIncrease, static_cast<float>(step));
}

double PcWeaponData::GetAttackRatio(bool /*bHero*/, bool bEnemy, bool bHveCheck) const
{
    const double v = attackAt(Get_WeaponLevel(bHveCheck, bEnemy));
    if (!bHveCheck) {
        return v;
    }
    return 1.0 + ownedAttack(bEnemy) + v;
}

double PcWeaponData::GetAttackRatio(bool& bCritical, bool bHero, double AddCriDmg, bool bEnemy) const
{
    bCritical = false;
    double r = ownedAttack(bEnemy) + static_cast<double>(attackAt(Get_WeaponLevel(true, bEnemy)));
    // With r = 1.7 before the roll, critical damage 2 and AddCriDmg 0.5, a critical hit returns
    // 1.7 x 2.5 + 1 = 5.25, a normal one 2.7.
    if (VoUtil::RandomTrue(static_cast<float>(GetCriRatio(bHero, bEnemy)))) {
        bCritical = true;
        r = r * (GetUICriDmgRatio(false, bEnemy, true) + AddCriDmg);
    }
    // The 1 is added after the critical multiplication.
    return r + 1.0;
}

double PcWeaponData::GetCriRatio(bool bHero, bool bEnemy) const
{
    const float step = static_cast<float>(Get_WeaponLevel(true, bEnemy));
    const eRelic relic = bHero ? eRelic::Relic_CriticalChance : eRelic::Relic_Co_CriticalChance;
    const float relicValue = static_cast<float>(RelicStat::Get_RelicStat(bEnemy, relic));
    // CriUp 5, CriUpIncrease 0.1, step 50 and a relic value of 10 give 0.1 + 0.1 = 0.2.
    const float chance = (CriUp + CriUpIncrease * step) * 0.01f + relicValue / 100.0f;
    return chance;
}

double PcWeaponData::GetUICriDmgRatio(bool /*bHero*/, bool bEnemy, bool bHveCheck) const
{
    const float step = static_cast<float>(Get_WeaponLevel(bHveCheck, bEnemy));
    const float factor = CriDmg * 0.01f + (CriDmgIncrease * step) * 0.01f;
    if (!bHveCheck) {
        return factor;
    }
    return static_cast<double>(factor) + ownedCriDmg(bEnemy);
}

float PcWeaponData::GetAttackSpeed(bool /*bHero*/, bool bEnemy) const
{
    // Level 101 reaches step 100; higher levels add no further speed.
    const std::uint64_t step = std::min(Get_WeaponLevel(true, bEnemy), SpeedStepCap);
    return AttackSpeed + AttackSpeedIncrease * static_cast<float>(step);
}

float PcWeaponData::GetAddMoveSpeed(bool /*bHero*/, bool bEnemy) const
{
    const std::uint64_t step = std::min(Get_WeaponLevel(true, bEnemy), SpeedStepCap);
    return MoveUp + MoveUpIncrease * static_cast<float>(step);
}

std::string PcWeaponData::Get_WeaponName() const
{
    return Table_Localization::GetStringOrMissing(ID);
}
