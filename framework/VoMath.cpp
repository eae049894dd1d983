/*
 * Rounds, clamps, interpolates and forms ratios without keeping any state, so calls may come in
 * any order. The range and integer forms of Percent both pass through the two-value form, which
 * ends in Round or Floor. A zero operand there or in Divide gives 0 instead of infinity or NaN.
 * GetReflect starts from the header's GetDirection and shares its zero-vector answer for lengths
 * too small to normalise.
 */
#include "framework/VoMath.h"

#include <cmath>
#include <utility>

namespace {

// Must match the literal in GetDirection, so that both treat the same lengths as zero.
constexpr float kZeroLength = 0.00001f;

engine::Vector3 normalizedOrZero(engine::Vector3 v)
{
    const float length = v.magnitude();
    if (length <= kZeroLength) {
        return engine::Vector3::zero();
    }
    return v / length;
}

// 10 multiplied `digits` times in single precision (1 for 0 or fewer digits).
float powerOfTen(int digits)
{
    float a = 1.0f;
    for (int i = 0; i < digits; ++i) {
        a *= 10.0f;
    }
    return a;
}

// The lower bound is tested first, as the ratio forms expect.
float clampLowFirst(float value, float low, float high)
{
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

}  // namespace

engine::Vector3 VoMath::GetReflect(engine::Vector3 vFrom, engine::Vector3 vTo, engine::Vector3 vNormal)
{
    const engine::Vector3 d = GetDirection(vFrom, vTo, false);
    // Mirrors only for a normal of unit length: (1, -1, 0) on (0, 1, 0) leaves along (1, 1, 0),
    // while a longer normal changes the angle as well as the length.
    const engine::Vector3 reflected = d - vNormal * (2.0f * engine::Vector3::Dot(d, vNormal));
    return normalizedOrZero(reflected);
}

engine::Vector3 VoMath::Vector3ToMul(engine::Vector3 v3Arg1, engine::Vector3 v3Arg2)
{
    return {v3Arg1.x * v3Arg2.x, v3Arg1.y * v3Arg2.y, v3Arg1.z * v3Arg2.z};
}

engine::Vector3 VoMath::Sign(engine::Vector3 vVal)
{
    return {Sign(vVal.x), Sign(vVal.y), Sign(vVal.z)};
}

engine::Vector3 VoMath::Lerp(engine::Vector3 vMin, engine::Vector3 vMax, float fRatio)
{
    return vMin + (vMax - vMin) * fRatio;
}

float VoMath::Sign(float fVal)
{
    // Negative zero compares equal to 0 and so gives 1.
    return fVal >= 0.0f ? 1.0f : -1.0f;
}

double VoMath::Clamp(double value, double min, double max)
{
    // NaN fails both comparisons and is returned unchanged.
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

float VoMath::Round(float fValue, int iOmit)
{
    const float a = powerOfTen(iOmit);
    const float v = a * fValue;
    const double floorV = std::floor(static_cast<double>(v));
    const double fraction = static_cast<double>(v) - floorV;
    double rounded = 0.0;
    // Halves need their own branch, since adding 0.5 would always push them up: 1.25 to one
    // decimal gives v = 12.5, whose even neighbour 12 becomes 1.2.
    if (fraction == 0.5) {
        // Exactly half: the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
        rounded = std::fmod(floorV, 2.0) == 0.0 ? floorV : floorV + 1.0;
    } else if (v >= 0.0f) {
        // The sum is made in double because in float a value just below 0.5 plus 0.5 can round up
        // to 1.
        rounded = std::floor(static_cast<double>(v) + 0.5);
    } else {
        rounded = std::ceil(static_cast<double>(v) - 0.5);
    }
    return static_cast<float>(rounded) / a;
}

float VoMath::Floor(float fValue, int iOmit)
{
    const float a = std::pow(10.0f, static_cast<float>(iOmit));
    // Goes towards negative infinity, not towards zero: -1.25 to one decimal becomes -13 / 10 =
    // -1.3.
    return std::floor(a * fValue) / a;
}

float VoMath::Percent(float fMax, float fCurrent, int iOmit, bool bRound)
{
    const float ratio = fMax == 0.0f || fCurrent == 0.0f ? 0.0f : fCurrent / fMax;
    return bRound ? Round(ratio, iOmit) : Floor(ratio, iOmit);
}

float VoMath::Percent(float fMin, float fMax, float fCurrent, int iOmit, bool bRound)
{
    const float span = clampLowFirst(fMax - fMin, 0.0f, fMax);
    // A value below fMin gives position 0 and so ratio 0. With 20, 120 and 70 the span is 100, the
    // position 50 and the ratio 0.5.
    const float position = clampLowFirst(fCurrent - fMin, 0.0f, span);
    return Percent(span, position, iOmit, bRound);
}

int VoMath::Percent(int iMax, int iCurrent, int iOmit, bool bRound)
{
    const float ratio = Percent(static_cast<float>(iMax), static_cast<float>(iCurrent), iOmit, bRound);
    // iOmit sets the step of the result: 1 of 3, floored, gives 33 with two decimals but 30 with
    // one.
    return static_cast<int>(ratio * 100.0f);
}

float VoMath::Divide(float fNumerator, float fDenominator)
{
    if (fNumerator == 0.0f || fDenominator == 0.0f) {
        return 0.0f;
    }
    return fNumerator / fDenominator;
}

void VoMath::Swap(float& fA, float& fB)
{
    std::swap(fA, fB);
}

float VoMath::Lerp(float fMin, float fMax, float fRatio)
{
    // Sorting the bounds makes ratio 0 mean the smaller one: (10, 0, 0.25) gives 2.5, where the
    // vector form would give 7.5.
    const float lo = std::fmin(fMin, fMax);
    const float hi = std::fmax(fMin, fMax);
    return lo + (hi - lo) * fRatio;
}

float VoMath::GetRangeToConvert(float fValue)
{
    return clampLowFirst(fValue, -1.0f, 1.0f) * 0.5f + 0.5f;
}

bool VoMath::IsInToRange(float fMin, float fMax, float fValue)
{
    // The upper bound is excluded, so ranges laid end to end share no value.
    return fMin <= fValue && fValue < fMax;
}

int VoMath::Modulus(int iNum, int iDiv)
{
    if (iDiv == 0) {
        return iNum;
    }
    // The smallest int divided by -1 overflows; its remainder is 0.
    if (iDiv == -1) {
        return 0;
    }
    return iNum % iDiv;
}

bool VoMath::IsNan(float fValue)
{
    return std::isnan(fValue);
}

bool VoMath::IsNan(engine::Quaternion qValue)
{
    return std::isnan(qValue.x) || std::isnan(qValue.y) || std::isnan(qValue.z) || std::isnan(qValue.w);
}
