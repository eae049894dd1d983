/*
 * Turns a symbol row's base values and per-step increases into combat ratios for one side. Each
 * ratio first gets a step from Get_SymbolLevel, then applies the increase and scales percent down
 * to a share. The HP and reflect ratios can also take in the side's owned-symbol bonus from the
 * symbol table.
 */
#include "data/PcSymbolData.h"

#include <algorithm>

#include "data/GearMath.h"
#include "data/PCActorBase.h"
#include "data/SideCollections.h"
#include "data/Table_Localization.h"
#include "data/Table_PcSymbol.h"
#include "framework/VoUtil.h"

namespace {

std::string nameOf(ePcSymbol symbol)
{
    return std::string(EnumToName(symbol).value_or(""));
}

}  // namespace

std::uint64_t PcSymbolData::Get_SymbolLevel(bool bHveCheck, bool bEnemy) const
{
    // Both sides need their main hero on the field, whatever bHveCheck says.
    const PCActorBase* mainHero = PCActorBase::MainPcActor(bEnemy);
    if (mainHero == nullptr || !SideCollections::HasAccount(bEnemy) || !SideCollections::HasSymbols(bEnemy)) {
        return 0;
    }
    std::string key = nameOf(PcSymbol);
    // With bHveCheck the level comes from the main hero's equipped symbol, yet the callers still
    // use the base values of this row.
    if (bHveCheck) {
        if (mainHero->m_pPcSymbolData == nullptr) {
            return 0;
        }
        key = nameOf(mainHero->m_pPcSymbolData->PcSymbol);
    }
    const std::optional<std::uint64_t> level = SideCollections::SymbolLevel(bEnemy, key);
    // A symbol without a stored level reads as step 0, so the base values still apply.
    return level ? GearMath::StepOf(*level) : 0;
}

float PcSymbolData::hpAt(std::uint64_t step) const
{
    // HP growth compounds with the step, while the other ratios grow linearly.
    return (HP * 0.01f) * GearMath::PowF(HPIncrease, static_cast<float>(step));
}

double PcSymbolData::GetHpRatio(bool /*bHero*/, bool bEnemy, bool bHveCheck) const
{
    const double v = hpAt(Get_SymbolLevel(bHveCheck, bEnemy));
    // Without bHveCheck the result is a bare share such as 0.2; with it, a full multiplier, so an
    // owned bonus of 0.1 makes it 1.3.
    if (!bHveCheck) {
        return v;
    }
    const Table_PcSymbol* table = Table_PcSymbol::Instance();
    return 1.0 + (table != nullptr ? table->GetHaveValue(bEnemy) : 0.0) + v;
}

bool PcSymbolData::IsEvasion(bool bHero, bool bEnemy) const
{
    return VoUtil::RandomTrue(EvasionRatio(bHero, bEnemy));
}

float PcSymbolData::EvasionRatio(bool /*bHero*/, bool bEnemy) const
{
    const float step = static_cast<float>(Get_SymbolLevel(true, bEnemy));
    // Evasion 5 with an increase of 0.5 at step 4 gives 7 percent, returned as 0.07.
    return (Evasion + EvasionIncrease * step) * 0.01f;
}

double PcSymbolData::DmgReflexRatio(bool /*bHero*/, bool bEnemy, bool bHveCheck) const
{
    const float step = static_cast<float>(Get_SymbolLevel(bHveCheck, bEnemy));
    const double share = (DmgReflex + DmgReflexIncrease * step) * 0.01f;
    if (!bHveCheck) {
        return share;
    }
    const Table_PcSymbol* table = Table_PcSymbol::Instance();
    return share + (table != nullptr ? table->GetHaveDmgReflex(bEnemy) : 0.0);
}

float PcSymbolData::DmgReductionRatio(bool /*bHero*/, bool bEnemy) const
{
    const float step = static_cast<float>(Get_SymbolLevel(true, bEnemy));
    // This is the part of the damage that remains: a 30 percent reduction gives 0.7.
    const float factor = 1.0f - (DmgReduction + DmgReductionIncrease * step) * 0.01f;
    // A reduction above 100 % would turn hits into heals, a negative one into extra damage.
    return std::clamp(factor, 0.0f, 1.0f);
}

float PcSymbolData::VampireBloodRatio(bool /*bHero*/, bool bEnemy) const
{
    const float step = static_cast<float>(Get_SymbolLevel(true, bEnemy));
    return (VampireBlood + VampireBloodIncrease * step) * 0.01f;
}

std::string PcSymbolData::Get_SymbolName() const
{
    return Table_Localization::GetStringOrMissing(nameOf(PcSymbol));
}
