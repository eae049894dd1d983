#pragma once
// Small numeric and vector operations: movement and targeting geometry, rounding, ratios.

#include "engine/core/Math.h"

/// Static numeric and vector helpers (single precision unless a signature says otherwise).
class VoMath {
public:
    VoMath() = delete;

    // --- geometry (y is the height) ---

    /// The unit vector from `vFrom` towards `vTo`; with `bYZero` both heights are taken as 0 first.
    /// A difference of length 0.00001 or less gives the zero vector.
    static engine::Vector3 GetDirection(engine::Vector3 vFrom, engine::Vector3 vTo, bool bYZero)
    {
        if (bYZero) {
            vFrom.y = 0.0f;
            vTo.y = 0.0f;
        }
        const engine::Vector3 d = vTo - vFrom;
        const float length = d.magnitude();
        return length <= 0.00001f ? engine::Vector3::zero() : d / length;
    }
    /// The distance from `vFrom` to `vTo`, on the ground plane with `bYZero`.
    static float VectorLen(engine::Vector3 vFrom, engine::Vector3 vTo, bool bYZero)
    {
        if (bYZero) {
            vFrom.y = 0.0f;
            vTo.y = 0.0f;
        }
        return (vTo - vFrom).magnitude();
    }
    /// The direction from `vFrom` to `vTo` reflected on `vNormal` (used as given, not normalised),
    /// then normalised as GetDirection does.
    static engine::Vector3 GetReflect(engine::Vector3 vFrom, engine::Vector3 vTo, engine::Vector3 vNormal);
    /// The component-wise product.
    static engine::Vector3 Vector3ToMul(engine::Vector3 v3Arg1, engine::Vector3 v3Arg2);
    /// Sign of each component (1 for 0 and above, else -1).
    static engine::Vector3 Sign(engine::Vector3 vVal);
    /// `vMin` + (`vMax` - `vMin`) x `fRatio`, not clamped.
    static engine::Vector3 Lerp(engine::Vector3 vMin, engine::Vector3 vMax, float fRatio);

    // --- numbers ---

    /// 1 for 0 and above, otherwise -1 (NaN gives -1).
    static float Sign(float fVal);
    /// `min` below `min`, else `max` above `max`, else `value` (the lower bound is tested first).
    static double Clamp(double value, double min, double max);
    /// Rounded to `iOmit` decimals in single precision; exact halves go to the even neighbour.
    static float Round(float fValue, int iOmit);
    /// Rounded down to `iOmit` decimals: floor(a x fValue) / a with a = 10^iOmit.
    static float Floor(float fValue, int iOmit);
    /// The ratio `fCurrent` / `fMax` (0 when either is 0), rounded (`bRound`) or floored to `iOmit` decimals.
    static float Percent(float fMax, float fCurrent, int iOmit, bool bRound);
    /// The ratio of `fCurrent` - `fMin` over `fMax` - `fMin`, both clamped into range first.
    static float Percent(float fMin, float fMax, float fCurrent, int iOmit, bool bRound);
    /// The two-value ratio of integers times 100, truncated to an integer.
    static int Percent(int iMax, int iCurrent, int iOmit, bool bRound);
    /// 0 when either is 0, otherwise the quotient.
    static float Divide(float fNumerator, float fDenominator);
    /// Exchanges the two values.
    static void Swap(float& fA, float& fB);
    /// lo + (hi - lo) x `fRatio` with lo and hi the smaller and larger bound, not clamped.
    static float Lerp(float fMin, float fMax, float fRatio);
    /// `fValue` clamped to [-1, 1], mapped onto [0, 1].
    static float GetRangeToConvert(float fValue);
    /// True when `fMin` <= `fValue` < `fMax`.
    static bool IsInToRange(float fMin, float fMax, float fValue);
    /// The remainder with the sign of `iNum`; a divisor of 0 gives `iNum`.
    static int Modulus(int iNum, int iDiv);
    /// True for NaN.
    static bool IsNan(float fValue);
    /// True when any component is NaN.
    static bool IsNan(engine::Quaternion qValue);
};
