// The document's date-time text.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "account/WireDateTime.h"

namespace {

using engine::DateTime;

// The fraction is cut, not rounded. A tick is a ten-thousandth of a millisecond, so 999 ms plus
// 9,999 ticks still gives .999 and a single tick gives no fraction. Leading zeros stay: 7 ms is
// .007.
TEST(WireDateTimeTest, WritesUpToThreeFractionDigitsWithoutTrailingZeros)
{
    struct Case {
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {DateTime(2021, 3, 4, 5, 6, 7, 500), "2021-03-04T05:06:07.5Z"},
        {DateTime(2021, 3, 4, 5, 6, 7, 0), "2021-03-04T05:06:07Z"},
        {DateTime(2021, 3, 4, 12, 0, 0, 0), "2021-03-04T12:00:00Z"},
        {DateTime(2021, 3, 4, 5, 6, 7, 120), "2021-03-04T05:06:07.12Z"},
        {DateTime(2021, 3, 4, 5, 6, 7, 7), "2021-03-04T05:06:07.007Z"},
        {DateTime(2021, 3, 4, 5, 6, 7, 999).AddTicks(9'999), "2021-03-04T05:06:07.999Z"},
        {DateTime(2021, 3, 4, 5, 6, 7, 0).AddTicks(1), "2021-03-04T05:06:07Z"},
        {DateTime::MinValue, "0001-01-01T00:00:00Z"},
        {DateTime(9999, 12, 31, 23, 59, 59, 999), "9999-12-31T23:59:59.999Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WireDateTime::Format(c.value), c.text);
    }
}

// Reading is more generous than writing: up to seven digits are kept, down to one tick, and the
// closing Z may be missing. For .1234567 that is 123 ms and 4,567 ticks.
TEST(WireDateTimeTest, ReadsTheWrittenFormAndLongerFractions)
{
    struct Case {
        const char* text;
        DateTime value;
    };
    const Case cases[] = {
        {"2021-03-04T05:06:07.5Z", DateTime(2021, 3, 4, 5, 6, 7, 500)},
        {"2021-03-04T05:06:07Z", DateTime(2021, 3, 4, 5, 6, 7)},
        {"0001-01-01T00:00:00Z", DateTime::MinValue},
        {"2021-03-04T05:06:07.1234567Z", DateTime(2021, 3, 4, 5, 6, 7, 123).AddTicks(4'567)},
        {"2021-03-04T05:06:07", DateTime(2021, 3, 4, 5, 6, 7)},
        {"2024-02-29T23:59:59.999Z", DateTime(2024, 2, 29, 23, 59, 59, 999)},
    };
    for (const Case& c : cases) {
        const std::optional<DateTime> value = WireDateTime::Parse(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        // Ticks are compared so that a loss below the millisecond would show.
        EXPECT_EQ(value->Ticks(), c.value.Ticks()) << c.text;
    }
}

// The date must exist, so 29 February is refused for 2023 though the test above reads it for 2024.
// Hour 24, year 0, a dot without digits, an eighth digit, an offset and text after the Z are
// refused too, with an empty result.
TEST(WireDateTimeTest, RefusesOtherTexts)
{
    for (const char* text : {"", "2021-03-04", "2021-03-04 05:06:07Z", "2021-13-04T05:06:07Z", "2023-02-29T00:00:00Z",
                             "2021-03-04T24:00:00Z", "2021-03-04T05:06:07.Z", "2021-03-04T05:06:07.12345678Z",
                             "2021-03-04T05:06:07+09:00", "2021-03-04T05:06:07ZZ", "0000-01-01T00:00:00Z",
                             "20a1-03-04T05:06:07Z"}) {
        EXPECT_FALSE(WireDateTime::Parse(text).has_value()) << text;
    }
}

}  // namespace
