#pragma once
// One hero weapon (a row of Table_PcWeapon) and the weapon formulas.
//
// Side: the player (bEnemy false) or the duel opponent (true). Step: a weapon's level minus 1.
// Main weapon: the weapon row that the side's main hero actor carries. Formulas compute in single
// precision where marked and hand doubles to their callers.

#include <cstdint>
#include <string>

#include "data/ePcWeapon.h"
#include "data/eWeaponGrade.h"
#include "engine/core/Math.h"

/// A weapon row. Fields in load order; a new row holds 0 and empty texts (it stands for "no weapon").
class PcWeaponData {
public:
    /// The cell's text: the weapon's text id, its collection key and the localisation key of its name.
    std::string ID;
    /// The same text as an ePcWeapon (the row key).
    ePcWeapon PCWeapon = ePcWeapon::None;
    /// Id of the weapon combining this one yields; "None" at the end of the chain.
    std::string NextComposite;
    /// Id of the weapon one step back in the chain; "None" when there is none.
    std::string Pre;
    std::string Desc;
    std::string ItemIcon;
    /// Prefix of the hero clips ("_BattleIdle", "_Run", "_Attack", "_Attack2" are appended).
    std::string Ani;
    /// Model name under "PCWeapon/"; "None" for no model (column "Prefab").
    std::string Prefap;
    /// "R" puts the model on the right-hand bone.
    std::string Hand;
    float Scale = 0.0f;
    float ThrowRotate = 0.0f;
    /// Shot speed; above 0 makes the hero a ranged attacker.
    float ThrowSpeed = 0.0f;
    float AniSpeed = 0.0f;
    int AttackTic = 0;
    engine::Vector3 Position;
    /// Euler angles in degrees.
    engine::Vector3 Rotate;
    eWeaponGrade Grade = eWeaponGrade::None;
    int Star = 0;
    /// Base of the level-up stone cost; above 0 makes the weapon collectible.
    int Stone = 0;
    int CompositeProbability = 0;
    int Drawlots = 0;
    /// Attack base, percent.
    float Attack = 0.0f;
    /// Critical chance base, percent.
    float CriUp = 0.0f;
    /// Critical damage base, percent.
    float CriDmg = 0.0f;
    float MoveUp = 0.0f;
    float AttackSpeed = 0.0f;
    /// Attack growth factor, applied once per level.
    float AttackIncrease = 0.0f;
    float CriUpIncrease = 0.0f;
    float CriDmgIncrease = 0.0f;
    float MoveUpIncrease = 0.0f;
    float AttackSpeedIncrease = 0.0f;

    /// The step of the side's main weapon (bHveCheck) or of this weapon; 0 without the side's data or
    /// (player side always, opponent side with bHveCheck) without the side's main hero.
    std::uint64_t Get_WeaponLevel(bool bHveCheck, bool bEnemy) const;
    /// bHveCheck false: v = Attack x 0.01 x AttackIncrease ^ step (single precision) at this weapon's
    /// step; true: 1 + the owned-weapon bonus + v at the main weapon's step.
    double GetAttackRatio(bool bHero, bool bEnemy, bool bHveCheck) const;
    /// One hit: (owned bonus + v at the main step), times (critical damage + AddCriDmg) when the
    /// critical roll succeeds (sets bCritical), plus 1.
    double GetAttackRatio(bool& bCritical, bool bHero, double AddCriDmg, bool bEnemy) const;
    /// Critical chance, 0..1 scale, no upper bound: (CriUp + CriUpIncrease x step) x 0.01 + relic / 100.
    double GetCriRatio(bool bHero, bool bEnemy) const;
    /// Critical damage factor: CriDmg x 0.01 + CriDmgIncrease x step x 0.01; with bHveCheck at the
    /// main step plus the owned-weapon critical bonus.
    double GetUICriDmgRatio(bool bHero, bool bEnemy, bool bHveCheck) const;
    /// AttackSpeed + AttackSpeedIncrease x min(main step, 100).
    float GetAttackSpeed(bool bHero, bool bEnemy) const;
    /// MoveUp + MoveUpIncrease x min(main step, 100).
    float GetAddMoveSpeed(bool bHero, bool bEnemy) const;
    /// The localised name (key ID).
    std::string Get_WeaponName() const;

private:
    /// Attack x 0.01 x AttackIncrease ^ step, in single precision.
    float attackAt(std::uint64_t step) const;
};
