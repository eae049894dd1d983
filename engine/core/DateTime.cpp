/*
 * Does calendar and time-span arithmetic on a single 64-bit tick count. Calendar fields become
 * ticks through `dateToTicks` and `timeToTicks`, and `datePart` turns ticks back into year, month
 * and day. Fractional offsets are first rounded to whole milliseconds, then pass through
 * `AddTicks`, which holds results inside the calendar range. Spans saturate at the 64-bit ends
 * instead. Range tests come before the casts, sums and products that could otherwise overflow.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr std::int64_t kMillisPerDay = 86'400'000;
// 400 years hold 97 leap days: 400 * 365 + 97 = 146,097. A century that ends in a common year has
// 24, and a four-year block has one.
constexpr std::int64_t kDaysPer400Years = 146'097;
constexpr std::int64_t kDaysPer100Years = 36'524;
constexpr std::int64_t kDaysPer4Years = 1'461;
constexpr std::int64_t kDaysTo10000 = 3'652'059;
// Milliseconds of the whole calendar range; an offset this large always leaves it.
constexpr double kMaxMillis = static_cast<double>(kDaysTo10000 * kMillisPerDay);
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Entry m - 1 counts the days before month m and entry m those up to its end, so neighbours differ
// by the month's length: March is 90 - 59 = 31. The thirteenth entry ends the search in
// `datePart`.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of `b` alone
    // tells which end was passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// Rounds half away from zero to whole milliseconds, then converts to ticks.
TimeSpan spanFromUnits(double value, double millisPerUnit) {
    if (std::isnan(value)) {
        return TimeSpan(0);
    }
    // The cast below truncates toward zero, so adding half with the value's own sign rounds: 1.5
    // becomes 2.0 and gives 2, -1.5 gives -2, and 1.4 becomes 1.9 and gives 1.
    const double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
    // The limit is tested while the value is still a double, because casting one outside the
    // integer range is undefined. It also leaves room for the multiplication by ticks.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int64_t>::max() /
                                                  TimeSpan::TicksPerMillisecond);
    if (millis >= kLimit) {
        return TimeSpan(std::numeric_limits<std::int64_t>::max());
    }
    if (millis <= -kLimit) {
        return TimeSpan(std::numeric_limits<std::int64_t>::min());
    }
    return TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// The fields must already be in range, as `month` indexes the table unchecked.
std::int64_t dateToTicks(int year, int month, int day) {
    const int* const daysToMonth = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const std::int64_t y = year - 1;
    // Counts the leap days of the years before this one. For 2000-03-01, y is 1999: 729,635 + 499
    // - 19 + 4 + 60 + 1 - 1 = 730,179 days.
    const std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + daysToMonth[month - 1] + day - 1;
    return days * TimeSpan::TicksPerDay;
}

std::int64_t timeToTicks(int hour, int minute, int second, int millisecond) {
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
           millisecond * TimeSpan::TicksPerMillisecond;
}

} // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return spanFromUnits(milliseconds, 1.0); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return spanFromUnits(seconds, 1'000.0); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return spanFromUnits(minutes, 60'000.0); }
TimeSpan TimeSpan::FromHours(double hours) { return spanFromUnits(hours, 3'600'000.0); }
TimeSpan TimeSpan::FromDays(double days) { return spanFromUnits(days, 86'400'000.0); }

double TimeSpan::TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }
double TimeSpan::TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
double TimeSpan::TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
double TimeSpan::TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
double TimeSpan::TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }

TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(saturatingAdd(ticks_, other.ticks_)); }

TimeSpan TimeSpan::operator-(TimeSpan other) const { return *this + (-other); }

TimeSpan TimeSpan::operator-() const {
    // The minimum has no positive counterpart in 64 bits, so it becomes the maximum.
    if (ticks_ == std::numeric_limits<std::int64_t>::min()) {
        return TimeSpan(std::numeric_limits<std::int64_t>::max());
    }
    return TimeSpan(-ticks_);
}

TimeSpan& TimeSpan::operator+=(TimeSpan other) {
    *this = *this + other;
    return *this;
}

TimeSpan& TimeSpan::operator-=(TimeSpan other) {
    *this = *this - other;
    return *this;
}

// ---- DateTime ----

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : ticks_(0), kind_(kind) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // The day comes last because its limit depends on the clamped year and month: 2023-02-30
    // becomes 2023-02-28.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    ticks_ = dateToTicks(year, month, day) + timeToTicks(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59),
                                                         std::clamp(second, 0, 59), std::clamp(millisecond, 0, 999));
}

std::optional<DateTime> DateTime::tryMake(int year, int month, int day, int hour, int minute, int second,
                                          int millisecond, DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return std::nullopt;
    }
    // A day that the constructor would cut back is refused here, such as 29 February 2023.
    if (day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    return DateTime(dateToTicks(year, month, day) + timeToTicks(hour, minute, second, millisecond), kind);
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return 0;
    }
    const int* const daysToMonth = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return daysToMonth[month] - daysToMonth[month - 1];
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) {
        return false;
    }
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t kMinMillis = -kUnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr std::int64_t kMaxMillis = (MaxTicks - kUnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    // Clamping before the multiplication keeps extreme inputs from overflowing; they land on the
    // first or last representable millisecond.
    const std::int64_t clamped = std::clamp(milliseconds, kMinMillis, kMaxMillis);
    return DateTime(kUnixEpochTicks + clamped * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

// Both sides are divided before the subtraction. One tick before 1970 therefore gives -1, where
// dividing the difference would give 0.
std::int64_t DateTime::ToUnixMilliseconds() const {
    // Ticks are never negative, so this division rounds toward the past.
    return ticks_ / TimeSpan::TicksPerMillisecond - kUnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::ToLocalTime(int offsetMinutes) const {
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    // `AddTicks` keeps the old kind, so only its ticks are taken and wrapped again as Local. With
    // an offset of 120, 23:30 UTC becomes 01:30 the next day. A result clamped at a range end does
    // not convert back to the same moment.
    return DateTime(AddTicks(offsetMinutes * TimeSpan::TicksPerMinute).ticks_, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime(int offsetMinutes) const {
    if (kind_ == DateTimeKind::Utc) {
        return *this;
    }
    return DateTime(AddTicks(-(offsetMinutes * TimeSpan::TicksPerMinute)).ticks_, DateTimeKind::Utc);
}

void DateTime::datePart(int& year, int& month, int& day) const {
    // `n` starts as whole days since 0001-01-01 and is reduced by each cycle in turn, largest
    // first, until it is the zero-based day of the year.
    std::int64_t n = ticks_ / TimeSpan::TicksPerDay;
    const std::int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    // The last day of a 400-year cycle belongs to its fourth century, not a fifth.
    const std::int64_t y100 = std::min<std::int64_t>(n / kDaysPer100Years, 3);
    n -= y100 * kDaysPer100Years;
    const std::int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    // The last day of a leap year needs the same cap: day 1,460 of a four-year block divides to 4,
    // but belongs to the fourth year as its day 365.
    const std::int64_t y1 = std::min<std::int64_t>(n / 365, 3);
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* const daysToMonth = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int m = 1;
    // Finds the first month whose end lies beyond `n`. With n = 59 a common year gives 1 March and
    // a leap year 29 February.
    while (n >= daysToMonth[m]) {
        ++m;
    }
    month = m;
    day = static_cast<int>(n - daysToMonth[m - 1] + 1);
}

int DateTime::Year() const {
    int year = 0;
    int month = 0;
    int day = 0;
    datePart(year, month, day);
    return year;
}

int DateTime::Month() const {
    int year = 0;
    int month = 0;
    int day = 0;
    datePart(year, month, day);
    return month;
}

int DateTime::Day() const {
    int year = 0;
    int month = 0;
    int day = 0;
    datePart(year, month, day);
    return day;
}

int DateTime::DayOfYear() const {
    const int year = Year();
    return static_cast<int>((ticks_ - dateToTicks(year, 1, 1)) / TimeSpan::TicksPerDay) + 1;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares with the room left on each side instead of adding first, since the sum itself could
    // overflow.
    if (ticks > MaxTicks - ticks_) {
        return DateTime(MaxTicks, kind_);
    }
    if (ticks < -ticks_) {
        return DateTime(0, kind_);
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::addMilliseconds(double value, double scale) const {
    if (std::isnan(value)) {
        return *this;
    }
    // Rounding applies to the offset alone, so adding 0.0004 seconds changes nothing and ticks
    // below a millisecond in the start value survive.
    const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    if (millis >= kMaxMillis) {
        return DateTime(MaxTicks, kind_);
    }
    if (millis <= -kMaxMillis) {
        return DateTime(0, kind_);
    }
    return AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const { return addMilliseconds(milliseconds, 1.0); }
DateTime DateTime::AddSeconds(double seconds) const { return addMilliseconds(seconds, 1'000.0); }
DateTime DateTime::AddMinutes(double minutes) const { return addMilliseconds(minutes, 60'000.0); }
DateTime DateTime::AddHours(double hours) const { return addMilliseconds(hours, 3'600'000.0); }
DateTime DateTime::AddDays(double days) const { return addMilliseconds(days, 86'400'000.0); }

DateTime DateTime::AddMonths(int months) const {
    int year = 0;
    int month = 0;
    int day = 0;
    datePart(year, month, day);
    // Months since January of year 1; floor division keeps negative counts right.
    const std::int64_t index = static_cast<std::int64_t>(year - 1) * 12 + (month - 1) + months;
    // Adding 1 month to 2024-01-31 gives index 2023 * 12 + 0 + 1 = 24,277, hence year 2024, month
    // 2, and the day is cut to 29. The cut is not remembered: a second single month gives 29
    // March, while adding 2 at once gives 31 March.
    if (index < 0) {
        return DateTime(0, kind_);
    }
    const std::int64_t newYear = index / 12 + 1;
    if (newYear > 9999) {
        return DateTime(MaxTicks, kind_);
    }
    const int y = static_cast<int>(newYear);
    const int m = static_cast<int>(index % 12) + 1;
    const int d = std::min(day, DaysInMonth(y, m));
    return DateTime(dateToTicks(y, m, d) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // Widened so the product cannot overflow, then limited to 10,000 years of months. That fits an
    // int and still exceeds the calendar, so huge counts end at its limits.
    const std::int64_t months = static_cast<std::int64_t>(years) * 12;
    const std::int64_t limit = 12 * 10'000;
    return AddMonths(static_cast<int>(std::clamp(months, -limit, limit)));
}

DateTime DateTime::operator-(TimeSpan span) const {
    // This span cannot be negated. Subtracting it moves far forward, so the result is the last
    // moment.
    if (span.Ticks() == std::numeric_limits<std::int64_t>::min()) {
        return DateTime(MaxTicks, kind_);
    }
    return AddTicks(-span.Ticks());
}

} // namespace engine
