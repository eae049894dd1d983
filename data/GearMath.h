#pragma once
// Single-precision helpers of the equipment formulas.

#include <cmath>
#include <cstdint>

/// Arithmetic shared by the weapon, symbol and relic formulas.
class GearMath {
public:
    /// `f` raised to `p` in single precision: the power is taken in double and rounded once to float,
    /// which is how the game's reference values were made.
    static float PowF(float f, float p) { return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p))); }
    /// The single-precision 0.1 of the owned-gear bonus, widened (0.10000000149011612).
    static double OwnedShare() { return static_cast<double>(0.1f); }
    /// An item's step from its stored level: level - 1, and 0 for a stored 0 (a level 0 from another
    /// player's document would otherwise wrap around to 2^64 - 1).
    static std::uint64_t StepOf(std::uint64_t level) { return level > 0 ? level - 1 : 0; }
};
