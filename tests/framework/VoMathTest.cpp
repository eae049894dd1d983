/*
 * Pins the numeric results of the VoMath helpers where a caller could guess wrong: ties, zero
 * divisors, NaN, limits and ignored height. Each test passes literal inputs straight to the
 * functions, with no shared state, so a changed rounding mode, argument order or fallback shows up
 * as a changed number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/VoMath.h"

namespace {

using engine::Vector3;

TEST(VoMathTest, RoundingToDigits)
{
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. Floor goes toward negative
    // infinity, so -1.25 at one digit is -1.3. With -1 digits Round keeps 7 but Floor gives 0.
    const struct {
        float value;
        int digits;
        float rounded;
        float floored;
    } cases[] = {
        {2.5f, 0, 2.0f, 2.0f},
        {3.5f, 0, 4.0f, 3.0f},
        {-2.5f, 0, -2.0f, -3.0f},
        {-1.25f, 1, -1.2f, -1.3f},
        {1.26f, 1, 1.3f, 1.2f},
        {0.125f, 2, 0.12f, 0.12f},
        {7.0f, -1, 7.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(VoMath::Round(c.value, c.digits), c.rounded) << c.value << " " << c.digits;
        EXPECT_FLOAT_EQ(VoMath::Floor(c.value, c.digits), c.floored) << c.value << " " << c.digits;
    }
}

TEST(VoMathTest, RatioForms)
{
    EXPECT_FLOAT_EQ(VoMath::Percent(200.0f, 50.0f, 2, false), 0.25f);
    // The whole comes first; the integer result scales with the digits, so 50 of 200 is 25 at two
    // digits and 0 at none.
    EXPECT_EQ(VoMath::Percent(200, 50, 2, false), 25);
    EXPECT_EQ(VoMath::Percent(200, 50, 0, false), 0);
    EXPECT_EQ(VoMath::Percent(0, 50, 2, true), 0);
    EXPECT_FLOAT_EQ(VoMath::Percent(3.0f, 2.0f, 2, true), 0.67f);
    EXPECT_FLOAT_EQ(VoMath::Percent(3.0f, 2.0f, 2, false), 0.66f);
    EXPECT_FLOAT_EQ(VoMath::Percent(10.0f, 20.0f, 15.0f, 2, false), 0.5f);
    EXPECT_FLOAT_EQ(VoMath::Percent(10.0f, 20.0f, 5.0f, 2, false), 0.0f);
    EXPECT_FLOAT_EQ(VoMath::Percent(10.0f, 20.0f, 40.0f, 2, false), 1.0f);
    EXPECT_FLOAT_EQ(VoMath::Divide(5.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(VoMath::Divide(5.0f, 2.0f), 2.5f);
}

TEST(VoMathTest, ScalarHelpers)
{
    // Here the scalar form measures up from the lower end in either argument order, unclamped,
    // while the vector form starts at its first argument: 10 to 0 at 0.25 gives 2.5 and 7.5.
    EXPECT_FLOAT_EQ(VoMath::Lerp(10.0f, 0.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(VoMath::Lerp(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(VoMath::Lerp(Vector3(10, 0, 0), Vector3(0, 0, 0), 0.25f), Vector3(7.5f, 0, 0));
    EXPECT_FALSE(VoMath::IsInToRange(0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(VoMath::IsInToRange(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(VoMath::Sign(0.0f), 1.0f);
    EXPECT_EQ(VoMath::Sign(-0.0001f), -1.0f);
    EXPECT_EQ(VoMath::Sign(std::nanf("")), -1.0f);
    EXPECT_EQ(VoMath::Sign(Vector3(-2, 0, 3)), Vector3(-1, 1, 1));
    EXPECT_EQ(VoMath::Modulus(-7, 3), -1);
    EXPECT_EQ(VoMath::Modulus(7, 0), 7);
    // The plain C++ remainder overflows for this pair, so the helper has to answer 0 itself.
    EXPECT_EQ(VoMath::Modulus(std::numeric_limits<int>::min(), -1), 0);
    EXPECT_DOUBLE_EQ(VoMath::Clamp(5, 10, 0), 10);  // min above max: min below min, max for the rest
    EXPECT_DOUBLE_EQ(VoMath::Clamp(15, 10, 0), 0);
    EXPECT_DOUBLE_EQ(VoMath::Clamp(5, 0, 10), 5);
    EXPECT_FLOAT_EQ(VoMath::GetRangeToConvert(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(VoMath::GetRangeToConvert(0.5f), 0.75f);
    float a = 1.0f;
    float b = 2.0f;
    VoMath::Swap(a, b);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_TRUE(VoMath::IsNan(engine::Quaternion(0, std::nanf(""), 0, 1)));
    EXPECT_FALSE(VoMath::IsNan(engine::Quaternion::identity()));
}

TEST(VoMathTest, GroundPlaneGeometry)
{
    const Vector3 from(0, 0, 0);
    const Vector3 to(3, 5, 4);
    // The flag drops y: (3, 4) has length 5, hence 0.6 and 0.8.
    EXPECT_EQ(VoMath::GetDirection(from, to, true), Vector3(0.6f, 0, 0.8f));
    EXPECT_FLOAT_EQ(VoMath::VectorLen(from, to, true), 5.0f);
    EXPECT_NEAR(VoMath::VectorLen(from, to, false), 7.0711f, 1e-4);
    EXPECT_EQ(VoMath::GetDirection(to, to, false), Vector3(0, 0, 0));
    // Only the height differs, so the flat difference is zero and must not be divided by its
    // length.
    EXPECT_EQ(VoMath::GetDirection(Vector3(1, 0, 1), Vector3(1, 9, 1), true), Vector3(0, 0, 0));
    EXPECT_EQ(VoMath::GetReflect(Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(1, 1, 0).normalized());
    EXPECT_EQ(VoMath::Vector3ToMul(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
}

}  // namespace
