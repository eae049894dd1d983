/*
 * Checks the texts and small values that VoUtil and VoTime_HMS make from numbers, time spans and
 * dates. The functions are called with plain values and need no world, so the tests use no
 * fixture. Most cases sit where a rule changes: at the first letter, at zero, below zero, and at
 * values that are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/DateTime.h"
#include "framework/VoTime_HMS.h"
#include "framework/VoUtil.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

TEST(VoUtilNumberTextTest, ShortAmountTexts)
{
    // Up to and including 10000 the number is written out; above it a letter replaces digits, A
    // for 10^4, B for 10^7, C for 10^10. 123456789 / 10^7 is 12.3456789, and the lettered form
    // cuts it to 12.34B, while the plain form rounds, 5.678 to 5.68. Negative values never take a
    // letter, and the whole form of -0.4 loses its sign.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* whole;   // bInt true
        const char* fixed;   // bInt false
    } cases[] = {
        {7, "7", "7.00"},
        {5.678, "5", "5.68"},
        {9999.9, "9999", "9999.90"},
        {10000, "10000", "10000.00"},
        {10000.5, "1.00A", "1.00A"},
        {10001, "1.00A", "1.00A"},
        {12345, "1.23A", "1.23A"},
        {99999, "9.99A", "9.99A"},
        {123456, "12.34A", "12.34A"},
        {9999999, "999.99A", "999.99A"},
        {10000000, "1000.00A", "1000.00A"},
        {10000001, "1.00B", "1.00B"},
        {123456789, "12.34B", "12.34B"},
        {1e13, "1000.00C", "1000.00C"},
        {-3.7, "-3", "-3.70"},
        {-123456789, "-123456789", "-123456789.00"},
        {-0.4, "0", "-0.40"},
        {inf, "0", "0"},
        {-inf, "0", "0"},
        {std::nan(""), "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VoUtil::GetStringNum(c.value, true), c.whole) << c.value;
        EXPECT_EQ(VoUtil::GetStringNum(c.value, false), c.fixed) << c.value;
    }
}

TEST(VoUtilNumberTextTest, TheLetterStopsAtZ)
{
    // Y stands for 10^79 and Z for 10^82; beyond Z the number before the letter grows.
    EXPECT_EQ(VoUtil::GetStringNum(5e78, true).back(), 'Y');
    EXPECT_EQ(VoUtil::GetStringNum(5e80, true).back(), 'Z');
    const std::string huge = VoUtil::GetStringNum(1e300, true);
    EXPECT_EQ(huge.back(), 'Z');
    EXPECT_GT(huge.size(), 200u);
    // The largest finite double must still get a letter and not fall into the "0" given for
    // infinity.
    EXPECT_EQ(VoUtil::GetStringNum(std::numeric_limits<double>::max(), true).back(), 'Z');
}

TEST(VoUtilNumberTextTest, ThousandCommas)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {{999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {0, "0"}, {-5, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VoUtil::GetThousandCommaText(c.value), c.text) << c.value;
    }
}

TEST(VoUtilNumberTextTest, ClockTexts)
{
    // Get_TimeText_HMS2 counts all hours, so 25 hours stay 25; Get_TimeText_HMS drops whole days
    // and leaves 01. In a negative span each part that isn't zero carries its own minus sign.
    const TimeSpan oneForty = TimeSpan::FromMinutes(100);
    const TimeSpan dayAndAHalf = TimeSpan::FromHours(25) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4);
    const TimeSpan hundredHours = TimeSpan::FromHours(100);
    const TimeSpan negative = -(TimeSpan::FromHours(1) + TimeSpan::FromMinutes(5));

    EXPECT_EQ(VoUtil::Get_TimeText_HMS2(oneForty), "01:40:00");
    EXPECT_EQ(VoUtil::Get_TimeText_HMS2(dayAndAHalf), "25:03:04");
    EXPECT_EQ(VoUtil::Get_TimeText_HMS2(hundredHours), "100:00:00");
    EXPECT_EQ(VoUtil::Get_TimeText_HMS(dayAndAHalf), "01:03:04");
    EXPECT_EQ(VoUtil::Get_TimeText_HMS(negative), "-01:-05:00");
    EXPECT_EQ(VoUtil::Get_TimeText_HMS(DateTime(2024, 3, 9, 7, 5, 9)), "07:05:09");
    EXPECT_EQ(VoUtil::Get_TimeText_HMS(DateTime(2024, 3, 9, 23, 59, 0)), "23:59:00");
}

TEST(VoUtilNumberTextTest, SmallNumberTexts)
{
    // Zeros at the end are dropped. Percentages are cut toward zero, -25.7 to -25, and one too
    // large for an int stops at 2147483647. GetNumberLen counts the minus sign, so -12 has length
    // 3.
    EXPECT_EQ(VoUtil::Get_2_decimal_places_String(3), "3");
    EXPECT_EQ(VoUtil::Get_2_decimal_places_String(2.50), "2.5");
    EXPECT_EQ(VoUtil::Get_2_decimal_places_String(1.234), "1.23");
    EXPECT_EQ(VoUtil::GetFloatToPercent(0.5f), "50");
    EXPECT_EQ(VoUtil::GetFloatToPercent(-0.257f), "-25");
    EXPECT_EQ(VoUtil::GetFloatToPercent(1e30f), "2147483647");
    EXPECT_EQ(VoUtil::GetFloatToPercent(std::nanf("")), "0");
    EXPECT_EQ(VoUtil::GetNumberLen(0), 1);
    EXPECT_EQ(VoUtil::GetNumberLen(-12), 3);
    EXPECT_EQ(VoUtil::GetNumberLen(1000000), 7);

    // One day plus 123.4 milliseconds; the part below a millisecond is lost. The expected value is
    // built without naming a kind, so the UTC kind is checked separately.
    const DateTime moment = VoUtil::UnixTimeToDateTime(86400.1234);
    EXPECT_EQ(moment, DateTime(1970, 1, 2, 0, 0, 0, 123));
    EXPECT_EQ(moment.Kind(), engine::DateTimeKind::Utc);
}

TEST(VoUtilNumberTextTest, HoursMinutesSecondsRecord)
{
    // 3725 is 1 * 3600 + 2 * 60 + 5. For the negative count all three parts are negative, so they
    // still add up to the input.
    const VoTime_HMS t(3725);
    EXPECT_EQ(t.m_Hour, 1);
    EXPECT_EQ(t.m_Min, 2);
    EXPECT_EQ(t.m_Sec, 5);
    const VoTime_HMS negative(-3725);
    EXPECT_EQ(negative.m_Hour, -1);
    EXPECT_EQ(negative.m_Min, -2);
    EXPECT_EQ(negative.m_Sec, -5);
}

}  // namespace
