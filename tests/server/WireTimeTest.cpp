/*
 * Checks the conversion between milliseconds since 1970 and the UTC text used on the wire, in both
 * directions, and the weekday arithmetic beside it. The expected values pin the edges: times
 * before 1970, leap days, trimmed fractions and fields too wide for their digits.
 */
#include "server/WireTime.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(WireTimeTest, FormatsAndParsesTheWireForm)
{
    struct Case {
        const char* text;
        std::int64_t millis;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"2021-03-04T05:06:07.5Z", 1'614'834'367'500},
        {"2021-03-04T05:06:07.123Z", 1'614'834'367'123},
        {"2021-03-04T05:06:07.05Z", 1'614'834'367'050},
        {"2024-02-29T12:00:00Z", 1'709'208'000'000},
        {"0001-01-01T00:00:00Z", -62'135'596'800'000},
        {"1969-12-31T23:59:59.999Z", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WireTime::format(c.millis), c.text);
        EXPECT_EQ(WireTime::parse(c.text), c.millis) << c.text;
    }
    // Seven fraction digits are accepted, but those past the third are cut off, not rounded.
    EXPECT_EQ(WireTime::parse("2021-03-04T05:06:07.1234567Z"), 1'614'834'367'123);
}

TEST(WireTimeTest, FieldsOutOfRangeKeepTheirLastDigits)
{
    // Year 12345 keeps 2345. 1000 milliseconds keep 000, whose zeros are trimmed while the dot
    // stays, a form that parse() refuses.
    EXPECT_EQ(WireTime::formatFields(12345, 1, 2, 3, 4, 5, 1000), "2345-01-02T03:04:05.Z");
    // Negative fields show the last digits of their unsigned 32-bit value: -1 is 4294967295, hence
    // 7295, and -5 is 4294967291, hence 291.
    EXPECT_EQ(WireTime::formatFields(-1, 123, 7, 99, 100, 61, -5), "7295-23-07T99:00:61.291Z");
    EXPECT_EQ(WireTime::formatFields(7, 12, 31, 23, 59, 59, 10), "0007-12-31T23:59:59.01Z");
}

TEST(WireTimeTest, RefusesOtherTexts)
{
    for (const char* text : {"", "2021-03-04", "2021-03-04T05:06:07", "2021-03-04 05:06:07Z", "2021-02-29T00:00:00Z",
                             "2021-13-01T00:00:00Z", "2021-03-04T24:00:00Z", "2021-03-04T05:06:07.Z",
                             "2021-03-04T05:06:07.12345678Z", "2021-03-04T05:06:07Zjunk", "+021-03-04T05:06:07Z"}) {
        EXPECT_FALSE(WireTime::parse(text).has_value()) << text;
    }
}

TEST(WireTimeTest, NextWeeklyIsStrictlyLaterOnTheGivenDayAndHour)
{
    const std::int64_t wednesdayNoon = *WireTime::parse("2025-01-01T12:00:00Z");
    EXPECT_EQ(WireTime::dayOfWeek(wednesdayNoon), 3);
    EXPECT_EQ(WireTime::format(WireTime::nextWeekly(wednesdayNoon, 1, 0)), "2025-01-06T00:00:00Z");
    EXPECT_EQ(WireTime::format(WireTime::nextWeekly(wednesdayNoon, 3, 13)), "2025-01-01T13:00:00Z");
    // The hour that is just striking does not count, so the answer moves on seven days.
    EXPECT_EQ(WireTime::format(WireTime::nextWeekly(wednesdayNoon, 3, 12)), "2025-01-08T12:00:00Z");
}

}  // namespace
}  // namespace server
