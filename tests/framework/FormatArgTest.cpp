/*
 * Checks the text that VoUtil::Format builds from placeholders of the form
 * {index,width:specifier}. Numbers, strings, enums, vectors, dates and time spans each have their
 * own default text and specifiers, while broken templates and missing arguments must throw
 * std::invalid_argument. The tests share no state and need no world, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "framework/VoUtil.h"
#include "framework/eGameMode.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

TEST(FormatTest, NumberSpecifiers)
{
    // Rounding follows the decimal digits and not the stored binary value: 2.675 is held as
    // slightly less, yet F2 gives 2.68. Halves go away from zero, and a result that rounds to zero
    // loses its minus sign. A # shows no digit for a leading zero, so 0 under #,### is empty text.
    const struct {
        std::string expected;
        std::string actual;
    } cases[] = {
        {"7", VoUtil::Format("{0}", 7)},
        {"-42", VoUtil::Format("{0}", std::int64_t(-42))},
        {"0.1", VoUtil::Format("{0}", 0.1)},
        {"0.3", VoUtil::Format("{0}", 0.1 + 0.2)},
        {"12.5", VoUtil::Format("{0}", 12.5f)},
        {"1E+15", VoUtil::Format("{0}", 1e15)},
        {"1E-05", VoUtil::Format("{0}", 0.00001)},
        {"5.68", VoUtil::Format("{0:F2}", 5.678)},
        {"2.68", VoUtil::Format("{0:F2}", 2.675)},
        {"0.00", VoUtil::Format("{0:F2}", -0.001)},
        {"3.00", VoUtil::Format("{0:F2}", 3)},
        {"10000.00", VoUtil::Format("{0:F2}", 10000.0)},
        {"1.0", VoUtil::Format("{0:F1}", 0.95)},
        {"2", VoUtil::Format("{0:F0}", 1.5)},
        {"05", VoUtil::Format("{0:D2}", 5)},
        {"-05", VoUtil::Format("{0:D2}", -5)},
        {"123", VoUtil::Format("{0:D2}", 123)},
        {"12", VoUtil::Format("{0:D}", 12)},
        {"1,234,567", VoUtil::Format("{0:#,###}", 1234567)},
        {"999", VoUtil::Format("{0:#,###}", 999)},
        {"", VoUtil::Format("{0:#,###}", 0)},
        {"3", VoUtil::Format("{0:0.##}", 3)},
        {"2.5", VoUtil::Format("{0:0.##}", 2.50)},
        {"1.23", VoUtil::Format("{0:0.##}", 1.234)},
        {"1.24", VoUtil::Format("{0:0.##}", 1.235)},
        {"0", VoUtil::Format("{0:0.##}", -0.001)},
        {"007", VoUtil::Format("{0:000}", 7)},
        {"1,234.50", VoUtil::Format("{0:N2}", 1234.5)},
        {"25%", VoUtil::Format("{0:0%}", 0.25)},
        {"FF", VoUtil::Format("{0:X}", 255)},
        {"ffffffff", VoUtil::Format("{0:x}", -1)},
        {"NaN", VoUtil::Format("{0:F2}", std::nan(""))},
    };
    // The actual strings were built with the array, so a throw in one row ends the test before
    // this loop starts.
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FormatTest, OtherArgumentsAndComposition)
{
    EXPECT_EQ(VoUtil::Format("{1} {0} {1}", "a", std::string("b")), "b a b");
    // Doubled braces stand for literal ones: the outer pairs print { and }, and the inner {0} is
    // replaced.
    EXPECT_EQ(VoUtil::Format("{{{0}}}", 5), "{5}");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(VoUtil::Format("[{0,4}][{0,-4}]", 7), "[   7][7   ]");
    EXPECT_EQ(VoUtil::Format("{0} {1} {2}", true, 'x', eGameMode::TimeAttak), "True x TimeAttak");
    // A value without an enum name falls back to its number.
    EXPECT_EQ(VoUtil::Format("{0}", static_cast<eGameMode>(9)), "9");
    EXPECT_EQ(VoUtil::Format("{0}", engine::Vector3(1.0f, 2.5f, -3.0f)), "(1.00, 2.50, -3.00)");
    // The specifier applies to each component, replacing the default two decimals.
    EXPECT_EQ(VoUtil::Format("{0:F1}", engine::Vector2(1.0f, 2.0f)), "(1.0, 2.0)");
    EXPECT_EQ(VoUtil::Format("한글 {0}", "텍스트"), "한글 텍스트");
    EXPECT_EQ(VoUtil::Format("plain"), "plain");
}

TEST(FormatTest, MalformedFormatsAndMissingArgumentsThrow)
{
    EXPECT_THROW(VoUtil::Format("{1}", 1), std::invalid_argument);
    EXPECT_THROW(VoUtil::Format("{0", 1), std::invalid_argument);
    EXPECT_THROW(VoUtil::Format("}", 1), std::invalid_argument);
    EXPECT_THROW(VoUtil::Format("{x}", 1), std::invalid_argument);
    // D takes whole numbers, so a double is refused, not rounded.
    EXPECT_THROW(VoUtil::Format("{0:D2}", 1.5), std::invalid_argument);
}

TEST(FormatTest, DateTimesAndTimeSpans)
{
    // An afternoon hour and a one-digit month and day make the 12-hour, 24-hour, padded and
    // unpadded forms all differ.
    const DateTime t(2024, 3, 9, 14, 5, 7, 250);
    EXPECT_EQ(VoUtil::Format("{0:yyyy.MM.dd.HH.mm.ss}", t), "2024.03.09.14.05.07");
    EXPECT_EQ(VoUtil::Format("{0:yy-M-d h:m:s tt fff}", t), "24-3-9 2:5:7 PM 250");
    EXPECT_EQ(VoUtil::Format("{0:ddd, dd MMM yyyy}", t), "Sat, 09 Mar 2024");
    // Alone, s names a whole sortable pattern; within a longer pattern, as above, it means
    // seconds.
    EXPECT_EQ(VoUtil::Format("{0:s}", t), "2024-03-09T14:05:07");
    EXPECT_EQ(VoUtil::Format("{0}", t), "03/09/2024 14:05:07");
    EXPECT_EQ(VoUtil::Format("{0:'at' HH'h'}", t), "at 14h");

    EXPECT_EQ(VoUtil::Format("{0}", TimeSpan::FromSeconds(65)), "00:01:05");
    // 26 hours carry into one day and two hours, and the seven-digit fraction appears only when it
    // is not zero.
    EXPECT_EQ(VoUtil::Format("{0}", TimeSpan::FromHours(26) + TimeSpan::FromMilliseconds(5)), "1.02:00:00.0050000");
    EXPECT_EQ(VoUtil::Format("{0}", -TimeSpan::FromMinutes(90)), "-01:30:00");
    EXPECT_EQ(VoUtil::Format("{0:g}", TimeSpan::FromMinutes(90)), "1:30:00");
    // The colon must be escaped in a time span pattern, and C++ needs the backslash doubled.
    EXPECT_EQ(VoUtil::Format("{0:hh\\:mm}", TimeSpan::FromMinutes(90)), "01:30");
}

}  // namespace
