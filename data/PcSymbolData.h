#pragma once
// One symbol kind (a row of Table_PcSymbol) and the symbol formulas.
//
// Side, step and main symbol as for weapons: the player or the duel opponent, a symbol's level
// minus 1, and the symbol row that the side's main hero carries. `bHero` is accepted by every
// formula and used by none.

#include <cstdint>
#include <string>

#include "data/ePcSymbol.h"
#include "data/eWeaponGrade.h"
#include "engine/core/Math.h"

/// A symbol row. Fields in load order; a new row holds 0 and empty texts (it stands for "no symbol").
class PcSymbolData {
public:
    /// The row key.
    ePcSymbol PcSymbol = ePcSymbol::None;
    /// Id of the symbol combining this one yields; "None" at the end of the chain.
    std::string NextComposite;
    /// Id of the symbol one step back in the chain; "None" when there is none.
    std::string Pre;
    std::string Desc;
    /// Icon sprite, and the mark texture under "Symbol/" that the wearing hero shows.
    std::string ItemIcon;
    eWeaponGrade Grade = eWeaponGrade::None;
    int Star = 0;
    int Stone = 0;
    int CompositeProbability = 0;
    int Drawlots = 0;
    /// HP base, percent.
    float HP = 0.0f;
    float DmgReflex = 0.0f;
    float DmgReduction = 0.0f;
    float Evasion = 0.0f;
    float VampireBlood = 0.0f;
    /// HP growth factor, applied once per level.
    float HPIncrease = 0.0f;
    float DmgReflexIncrease = 0.0f;
    float DmgReductionIncrease = 0.0f;
    float EvasionIncrease = 0.0f;
    float VampireBloodIncrease = 0.0f;
    /// Where the mark sits on the hero's texture (x, y, width, height).
    engine::Vector4 TexPosSize;

    /// The step of the side's main symbol (bHveCheck) or of this symbol; 0 without the side's main
    /// hero or the side's data.
    std::uint64_t Get_SymbolLevel(bool bHveCheck, bool bEnemy) const;
    /// bHveCheck false: v = HP x 0.01 x HPIncrease ^ step (single precision) at this symbol's step;
    /// true: 1 + the owned-symbol bonus + v at the main symbol's step.
    double GetHpRatio(bool bHero, bool bEnemy, bool bHveCheck) const;
    /// Rolls one evasion with the chance EvasionRatio.
    bool IsEvasion(bool bHero, bool bEnemy) const;
    /// (Evasion + EvasionIncrease x main step) x 0.01.
    float EvasionRatio(bool bHero, bool bEnemy) const;
    /// (DmgReflex + DmgReflexIncrease x step) x 0.01; with bHveCheck at the main step plus the
    /// owned-symbol reflection bonus.
    double DmgReflexRatio(bool bHero, bool bEnemy, bool bHveCheck) const;
    /// The factor damage taken is multiplied by: 1 - (DmgReduction + DmgReductionIncrease x main step)
    /// x 0.01, held to 0..1 so that a hit never heals.
    float DmgReductionRatio(bool bHero, bool bEnemy) const;
    /// (VampireBlood + VampireBloodIncrease x main step) x 0.01.
    float VampireBloodRatio(bool bHero, bool bEnemy) const;
    /// The localised name (key: the PcSymbol value name).
    std::string Get_SymbolName() const;

private:
    float hpAt(std::uint64_t step) const;
};
