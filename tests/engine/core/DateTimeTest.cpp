/*
 * Checks DateTime and TimeSpan against fixed tick counts and calendar fields: conversion both
 * ways, arithmetic, limits, rounding, Unix time and minute offsets. A moment is a count of ticks
 * from 0001-01-01, with 10,000 ticks to a millisecond, and results are compared either as ticks or
 * through expectFields. Local Case tables hold inputs beside expected results, and the loops over
 * them put the failing row into the message. The tests share no state, so they can run in any
 * order. Together they pin one policy: constructors and arithmetic stop at the ends of the range,
 * while tryMake refuses bad fields.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Members stand in the order of the DateTime field constructor's arguments, so a brace list such
// as {2024, 2, 29, 12, 0, 0, 0} reads the same in both places. Reordering them would silently
// change the meaning of the tables below.
struct Fields {
    int year, month, day, hour, minute, second, millisecond;
};

// Uses EXPECT rather than ASSERT, so one wrong value reports all its differing fields at once. A
// failure points at a line in here, not at the caller, which is why loops that call it set a
// SCOPED_TRACE first.
void expectFields(const DateTime& value, const Fields& expected) {
    EXPECT_EQ(value.Year(), expected.year);
    EXPECT_EQ(value.Month(), expected.month);
    EXPECT_EQ(value.Day(), expected.day);
    EXPECT_EQ(value.Hour(), expected.hour);
    EXPECT_EQ(value.Minute(), expected.minute);
    EXPECT_EQ(value.Second(), expected.second);
    EXPECT_EQ(value.Millisecond(), expected.millisecond);
}

TEST(DateTimeTest, KnownMomentsHaveTheirTicksAndCalendarFields) {
    struct Case {
        Fields fields;
        std::int64_t ticks;
        int dayOfWeek;
        int dayOfYear;
    };
    // Ticks are whole days times 864,000,000,000 plus the time of day. The Unix epoch lies 719,162
    // days after 0001-01-01, giving 621,355,968,000,000,000. That day count leaves 3 when divided
    // by 7, and three days after a Monday (1) is a Thursday (4). The day of the year counts from
    // 1: 29 February 2000 is 31 + 29 = 60, and 1 March 1900 is 31 + 28 + 1 = 60 as well.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0, 1, 1},                                     // a Monday
        {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000, 4, 1},            // Unix epoch, Thursday
        {{2000, 1, 1, 0, 0, 0, 0}, 630'822'816'000'000'000, 6, 1},            // Saturday
        {{2000, 2, 29, 12, 0, 0, 0}, 630'874'224'000'000'000, 2, 60},         // leap day of a 400-year leap year
        {{1900, 3, 1, 0, 0, 0, 0}, 599'317'056'000'000'000, 4, 60},           // 1900 has no 29 February
        {{2024, 12, 31, 23, 59, 59, 999}, 638'712'863'999'990'000, 2, 366},   // last day of a leap year
        {{2024, 5, 17, 13, 45, 10, 250}, 638'515'503'102'500'000, 5, 138},    // Friday
        {{9999, 12, 31, 23, 59, 59, 999}, 3'155'378'975'999'990'000, 5, 365},
    };
    for (const Case& c : cases) {
        const Fields& f = c.fields;
        SCOPED_TRACE(testing::Message() << f.year << "-" << f.month << "-" << f.day);
        const DateTime value(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
        EXPECT_EQ(value.Ticks(), c.ticks);
        // The opposite direction is tested from the table's ticks, not from value, so a mistake
        // shared by both conversions cannot cancel itself out.
        expectFields(DateTime(c.ticks), f);
        EXPECT_EQ(value.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(value.DayOfYear(), c.dayOfYear);
    }
}

TEST(DateTimeTest, EveryDayOfTheCalendarFollowsItsPredecessor) {
    // Walks all days from 0001-01-01 to 9999-12-31 and checks the fields against a plain counter.
    int year = 1;
    int month = 1;
    int day = 1;
    int dayOfYear = 1;
    // MaxTicks is the last tick of 9999-12-31, so the final pass starts at that day's midnight.
    // One more step goes past the limit and ends the loop, still far below the 64-bit maximum.
    for (std::int64_t ticks = 0; ticks <= DateTime::MaxTicks; ticks += TimeSpan::TicksPerDay) {
        const DateTime value(ticks);
        if (value.Year() != year || value.Month() != month || value.Day() != day || value.DayOfYear() != dayOfYear) {
            // FAIL returns from the test, so the first wrong day is the only one reported. A
            // single slip would otherwise put the counter out of step for the rest of the walk.
            FAIL() << "ticks " << ticks << " read " << value.Year() << "-" << value.Month() << "-" << value.Day()
                   << " expected " << year << "-" << month << "-" << day;
        }
        // The counter takes its month lengths from DaysInMonth, so this walk relies on that
        // function, whose results LeapYearsAndMonthLengths checks separately.
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
                // Zero, not one, because the increment below still runs for this day and brings 1
                // January to 1.
                dayOfYear = 0;
            }
        }
        ++dayOfYear;
    }
    // Stepping past 9999-12-31 rolls the counter into the next year. Any other value means the
    // loop ended on the wrong day.
    EXPECT_EQ(year, 10000);
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    struct Case {
        int year, month, days;
    };
    // A year divisible by 100 is a leap year only when 400 divides it too, hence 28 days in 1900
    // and 2100 but 29 in 2000. A month outside 1 to 12 or a year outside 1 to 9999 yields 0 days
    // instead of an error.
    const Case cases[] = {
        {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {2100, 2, 28},
        {2023, 4, 30}, {2023, 12, 31}, {2023, 13, 0}, {2023, 0, 0}, {0, 1, 0}, {10000, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(4));
    // Year 0 would pass the divisibility rule, but it lies outside the calendar and so counts as
    // no leap year.
    EXPECT_FALSE(DateTime::IsLeapYear(0));
}

TEST(DateTimeTest, TryMakeRejectsEveryOutOfRangeField) {
    // Each row has exactly one field out of range, so a missing check on that field cannot hide
    // behind another one. The upper limits are exclusive: hour 24, minute 60, second 60 and
    // millisecond 1000 are all refused.
    const Fields invalid[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {2024, 2, 30, 0, 0, 0, 0}, {2023, 4, 31, 0, 0, 0, 0}, {2023, 13, 1, 0, 0, 0, 0},
        {2023, 0, 1, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2023, 1, 0, 0, 0, 0, 0},
        {2023, 1, 1, 24, 0, 0, 0}, {2023, 1, 1, 0, 60, 0, 0}, {2023, 1, 1, 0, 0, 60, 0}, {2023, 1, 1, 0, 0, 0, 1000},
        {2023, 1, 1, -1, 0, 0, 0},
    };
    for (const Fields& f : invalid) {
        EXPECT_FALSE(DateTime::tryMake(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond))
            << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second << "."
            << f.millisecond;
    }
    const std::optional<DateTime> leapDay = DateTime::tryMake(2024, 2, 29, 23, 59, 59, 999, DateTimeKind::Utc);
    // Must be ASSERT, since the optional is dereferenced right after.
    ASSERT_TRUE(leapDay);
    expectFields(*leapDay, {2024, 2, 29, 23, 59, 59, 999});
    EXPECT_EQ(leapDay->Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, FieldConstructorClampsEachField) {
    // The day is limited by the length of its month, so 31 becomes 28 here and not a date in
    // March.
    expectFields(DateTime(2023, 2, 31), {2023, 2, 28, 0, 0, 0, 0});
    // Fields are clamped one by one and do not carry: month 14 becomes 12, day 0 becomes 1, hour
    // 25 becomes 23, minute -1 becomes 0, second 99 becomes 59 and millisecond 1234 becomes 999.
    // Hour 25 therefore does not move the date on.
    expectFields(DateTime(2023, 14, 0, 25, -1, 99, 1234), {2023, 12, 1, 23, 0, 59, 999});
    EXPECT_EQ(DateTime(0, 1, 1), DateTime::MinValue);
    // A single integer selects the tick constructor, so -5 is a tick count below zero and not a
    // year.
    EXPECT_EQ(DateTime(-5), DateTime::MinValue);
    EXPECT_EQ(DateTime(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue);
}

TEST(DateTimeTest, MinAndMaxValue) {
    EXPECT_EQ(DateTime::MinValue.Ticks(), 0);
    EXPECT_EQ(DateTime(), DateTime::MinValue);
    expectFields(DateTime::MinValue, {1, 1, 1, 0, 0, 0, 0});
    // This is 9,999 ticks beyond 23:59:59.999, the last moment the field constructor can express.
    // The fields read the same for both, so only the ticks tell them apart.
    EXPECT_EQ(DateTime::MaxValue.Ticks(), 3'155'378'975'999'999'999);
    expectFields(DateTime::MaxValue, {9999, 12, 31, 23, 59, 59, 999});
    // Results past either end stop there.
    EXPECT_EQ(DateTime::MaxValue.AddDays(1), DateTime::MaxValue);
    EXPECT_EQ(DateTime::MinValue.AddSeconds(-1), DateTime::MinValue);
    EXPECT_EQ(DateTime::MinValue.AddMonths(-1), DateTime::MinValue);
    // December 9999 plus one month has no valid date. The result is the very last tick, not
    // midnight of the last day.
    EXPECT_EQ(DateTime(9999, 12, 1).AddMonths(1), DateTime::MaxValue);
    // The same count expressed in months would not fit an int, so the limit has to hold before
    // such a product can wrap around.
    EXPECT_EQ(DateTime::MinValue.AddYears(std::numeric_limits<int>::max()), DateTime::MaxValue);
    EXPECT_EQ(DateTime::MaxValue.AddTicks(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue);
    EXPECT_EQ(DateTime::MinValue - TimeSpan(1), DateTime::MinValue);
}

TEST(DateTimeTest, AddMonthsCutsTheDayToTheMonthEnd) {
    struct Case {
        Fields from;
        int months;
        Fields to;
    };
    // The day is cut only when the target month is too short, and the time of day is kept. For -13
    // months from January 2024, counting months as year * 12 + month - 1 gives 24288 - 13 = 24275,
    // which is 2022 * 12 + 11, so December 2022.
    const Case cases[] = {
        {{2024, 1, 31, 10, 20, 30, 400}, 1, {2024, 2, 29, 10, 20, 30, 400}},
        {{2023, 1, 31, 0, 0, 0, 0}, 1, {2023, 2, 28, 0, 0, 0, 0}},
        {{2024, 3, 31, 0, 0, 0, 0}, -1, {2024, 2, 29, 0, 0, 0, 0}},
        {{2024, 5, 31, 0, 0, 0, 0}, -1, {2024, 4, 30, 0, 0, 0, 0}},
        {{2023, 12, 15, 0, 0, 0, 0}, 1, {2024, 1, 15, 0, 0, 0, 0}},
        {{2024, 1, 15, 0, 0, 0, 0}, -1, {2023, 12, 15, 0, 0, 0, 0}},
        {{2024, 1, 15, 0, 0, 0, 0}, -13, {2022, 12, 15, 0, 0, 0, 0}},
        {{2024, 1, 31, 0, 0, 0, 0}, 24, {2026, 1, 31, 0, 0, 0, 0}},
        {{2024, 2, 29, 0, 0, 0, 0}, 0, {2024, 2, 29, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Fields& f = c.from;
        SCOPED_TRACE(testing::Message() << f.year << "-" << f.month << "-" << f.day << " + " << c.months);
        // Local is used because it differs from the default kind, so a result that dropped the
        // kind would show.
        const DateTime from(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, DateTimeKind::Local);
        const DateTime to = from.AddMonths(c.months);
        expectFields(to, c.to);
        EXPECT_EQ(to.Kind(), DateTimeKind::Local);
    }
}

TEST(DateTimeTest, AddYearsMovesLeapDayToTheLastDayOfFebruary) {
    expectFields(DateTime(2024, 2, 29).AddYears(1), {2025, 2, 28, 0, 0, 0, 0});
    expectFields(DateTime(2024, 2, 29).AddYears(4), {2028, 2, 29, 0, 0, 0, 0});
    expectFields(DateTime(2024, 2, 29).AddYears(-100), {1924, 2, 29, 0, 0, 0, 0});
    // 2100 is not a leap year, so even a move between two century years can lose the leap day. The
    // step of -100 above keeps it because 1924 is one.
    expectFields(DateTime(2000, 2, 29).AddYears(100), {2100, 2, 28, 0, 0, 0, 0});
}

TEST(DateTimeTest, FractionalAddsRoundToWholeMilliseconds) {
    const DateTime start(2024, 1, 1);
    struct Case {
        DateTime result;
        std::int64_t ticks;
    };
    // Fractions are rounded to whole milliseconds, with halves going away from zero: 0.5 ms gives
    // 10,000 ticks and -0.5 ms gives -10,000. 0.0001 s is 0.1 ms and vanishes. AddTicks skips the
    // rounding, so 7 ticks stay 7, and NaN adds nothing.
    const Case cases[] = {
        {start.AddMilliseconds(0.5), 10'000},
        {start.AddMilliseconds(0.4999), 0},
        {start.AddMilliseconds(-0.5), -10'000},
        {start.AddMilliseconds(1.6), 20'000},
        {start.AddSeconds(0.0001), 0},
        {start.AddSeconds(1.25), 12'500'000},
        {start.AddSeconds(-1.25), -12'500'000},
        {start.AddMinutes(1.5), 900'000'000},
        {start.AddHours(-0.5), -18'000'000'000},
        {start.AddDays(1.5), 1'296'000'000'000},
        {start.AddTicks(7), 7},
        {start.AddMilliseconds(std::nan("")), 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].result.Ticks() - start.Ticks(), cases[i].ticks) << "case " << i;
    }
}

TEST(DateTimeTest, DateArithmeticWithSpans) {
    const DateTime a(2024, 2, 28, 18, 0, 0);
    const DateTime b(2024, 3, 1, 6, 30, 0);
    // The range crosses 29 February: 18:00 on the 28th plus one day is 18:00 on the 29th, and
    // 12:30 more reaches 06:30 on 1 March. That makes 36.5 hours in total.
    const TimeSpan between = b - a;
    EXPECT_EQ(between.Days(), 1);
    EXPECT_EQ(between.Hours(), 12);
    EXPECT_EQ(between.Minutes(), 30);
    EXPECT_EQ(a + between, b);
    EXPECT_EQ(b - between, a);
    EXPECT_EQ((a - b).TotalHours(), -36.5);
    EXPECT_LT(a, b);
    EXPECT_EQ(b.Date(), DateTime(2024, 3, 1));
    EXPECT_EQ(b.TimeOfDay(), TimeSpan::FromMinutes(390));
}

TEST(DateTimeTest, ComparisonsIgnoreTheKind) {
    const DateTime utc(1000, DateTimeKind::Utc);
    const DateTime local(1000, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_LT(DateTime(999, DateTimeKind::Local), utc);
    // Cutting off the time must keep the kind, which the equality operator would not notice.
    EXPECT_EQ(utc.Date().Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, UnixMilliseconds) {
    const DateTime epoch = DateTime::FromUnixMilliseconds(0);
    expectFields(epoch, {1970, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(epoch.Kind(), DateTimeKind::Utc);
    expectFields(DateTime::FromUnixMilliseconds(1'700'000'000'123), {2023, 11, 14, 22, 13, 20, 123});
    expectFields(DateTime::FromUnixMilliseconds(-1), {1969, 12, 31, 23, 59, 59, 999});
    EXPECT_EQ(DateTime(2023, 11, 14, 22, 13, 20, 123).ToUnixMilliseconds(), 1'700'000'000'123);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999).ToUnixMilliseconds(), -1);
    // Sub-millisecond ticks round toward the past on both sides of the epoch.
    EXPECT_EQ(epoch.AddTicks(-1).ToUnixMilliseconds(), -1);
    // Integer division in C++ drops the fraction toward zero, which would turn both -1 and 9,999
    // ticks into 0 ms. Only rounding down gives -1 for the first and 0 for this one.
    EXPECT_EQ(epoch.AddTicks(9'999).ToUnixMilliseconds(), 0);
    // Multiplying this by 10,000 ticks would overflow, so the value has to be limited beforehand.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue);
    // 719,162 days of 86,400,000 ms lie between the start of the calendar and the epoch.
    EXPECT_EQ(DateTime::MinValue.ToUnixMilliseconds(), -62'135'596'800'000);
}

TEST(DateTimeTest, UtcAndLocalWithAnOffset) {
    const DateTime utc(2024, 1, 1, 0, 30, 0, 0, DateTimeKind::Utc);
    // The offset is in minutes and is added on the way to local time: 540 is nine hours, so 00:30
    // becomes 09:30.
    const DateTime seoul = utc.ToLocalTime(540);
    expectFields(seoul, {2024, 1, 1, 9, 30, 0, 0});
    EXPECT_EQ(seoul.Kind(), DateTimeKind::Local);
    // A value that is already Local is not shifted a second time.
    EXPECT_EQ(seoul.ToLocalTime(540), seoul);
    const DateTime back = seoul.ToUniversalTime(540);
    EXPECT_EQ(back, utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
    expectFields(utc.ToLocalTime(-60), {2023, 12, 31, 23, 30, 0, 0});
    // A Utc value stays as it is; an Unspecified one counts as local for ToUniversalTime.
    EXPECT_EQ(utc.ToUniversalTime(540), utc);
    expectFields(DateTime(2024, 1, 1, 9, 30, 0).ToUniversalTime(540), {2024, 1, 1, 0, 30, 0, 0});
}

TEST(TimeSpanTest, ComponentsOfNegativeSpansCarryTheSign) {
    const TimeSpan positive = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                              TimeSpan::FromSeconds(4) + TimeSpan::FromMilliseconds(5);
    const TimeSpan negative = -positive;
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Milliseconds(), -5);
    EXPECT_EQ(positive.Days(), 1);
    EXPECT_EQ(positive.Milliseconds(), 5);

    // Components are cut toward zero and share the sign, so -90 minutes reads as -1 h and -30 min,
    // not as -2 h and +30 min. Hours and minutes thus add up to the span again.
    const TimeSpan ninetyMinutesAgo = TimeSpan::FromMinutes(-90);
    EXPECT_EQ(ninetyMinutesAgo.Hours(), -1);
    EXPECT_EQ(ninetyMinutesAgo.Minutes(), -30);
    EXPECT_EQ(ninetyMinutesAgo.TotalMinutes(), -90.0);
    EXPECT_EQ(ninetyMinutesAgo.TotalHours(), -1.5);
}

TEST(TimeSpanTest, FromUnitsRoundsToMillisecondsAndTotalsKeepFractions) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.5).Ticks(), 10'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.5).Ticks(), -10'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.4).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);
    EXPECT_EQ(TimeSpan::FromHours(-1.5).Ticks(), -54'000'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks(), 0);
    // Converting a double this large to a 64-bit integer is undefined in C++, so the range must be
    // checked before the cast.
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan(15'000'000).TotalSeconds(), 1.5);
    // The constructor takes raw ticks without rounding, which is how a span can hold half a
    // millisecond at all.
    EXPECT_EQ(TimeSpan(15'000).TotalMilliseconds(), 1.5);
    EXPECT_EQ(TimeSpan(TimeSpan::TicksPerDay / 4).TotalDays(), 0.25);
}

TEST(TimeSpanTest, ArithmeticSaturatesInsteadOfOverflowing) {
    const TimeSpan max(std::numeric_limits<std::int64_t>::max());
    const TimeSpan min(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(max + TimeSpan(1), max);
    EXPECT_EQ(min - TimeSpan(1), min);
    // The smallest 64-bit value has no positive counterpart, being one further from zero than the
    // largest. Negating it therefore stops at max.
    EXPECT_EQ(-min, max);
    TimeSpan span = TimeSpan::FromSeconds(10);
    span -= TimeSpan::FromSeconds(15);
    EXPECT_EQ(span, TimeSpan::FromSeconds(-5));
    span += TimeSpan::FromSeconds(5);
    EXPECT_EQ(span, TimeSpan());
}

} // namespace
} // namespace engine
