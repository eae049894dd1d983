#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace engine {

/// A signed length of time in ticks of 100 nanoseconds.
/// Arithmetic that would leave the 64-bit range saturates at its ends.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    /// A span of `ticks` 100-nanosecond units (0 by default).
    constexpr explicit TimeSpan(std::int64_t ticks = 0) : ticks_(ticks) {}

    // The From* spans are rounded half away from zero to whole milliseconds;
    // NaN gives a zero span and values beyond the range saturate.
    /// A span of `milliseconds`.
    static TimeSpan FromMilliseconds(double milliseconds);
    /// A span of `seconds`.
    static TimeSpan FromSeconds(double seconds);
    /// A span of `minutes`.
    static TimeSpan FromMinutes(double minutes);
    /// A span of `hours`.
    static TimeSpan FromHours(double hours);
    /// A span of `days` of 24 hours.
    static TimeSpan FromDays(double days);
    /// A span of exactly `ticks` 100-nanosecond units.
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    /// Length in 100-nanosecond ticks.
    constexpr std::int64_t Ticks() const { return ticks_; }
    /// Length in milliseconds, with fraction (negative for a negative span).
    double TotalMilliseconds() const;
    /// Length in seconds, with fraction.
    double TotalSeconds() const;
    /// Length in minutes, with fraction.
    double TotalMinutes() const;
    /// Length in hours, with fraction.
    double TotalHours() const;
    /// Length in days of 24 hours, with fraction.
    double TotalDays() const;

    // The components are truncated toward zero and carry the span's sign
    // (-1 h 30 min gives Hours() -1 and Minutes() -30).
    /// Whole days.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    /// Hours of the day part [-23, 23].
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    /// Minutes of the hour part [-59, 59].
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    /// Seconds of the minute part [-59, 59].
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    /// Milliseconds of the second part [-999, 999].
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    /// Sum and difference of spans (saturating), and the negated span.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other);
    TimeSpan& operator-=(TimeSpan other);

    /// Spans compare by their ticks.
    constexpr bool operator==(const TimeSpan& other) const = default;
    constexpr auto operator<=>(const TimeSpan& other) const = default;

private:
    std::int64_t ticks_;
};

/// What a DateTime's clock value is relative to.
enum class DateTimeKind { Unspecified, Utc, Local };

/// A moment on the proleptic Gregorian calendar, held as 100-nanosecond ticks since
/// 0001-01-01 00:00:00, from MinValue (ticks 0) to MaxValue (9999-12-31 23:59:59.9999999),
/// plus a kind. Results that would leave that range are clamped to its ends, and the
/// field constructor clamps each field into its valid range; use tryMake to validate.
/// Comparisons look at the ticks only, not at the kind.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// 0001-01-01 00:00:00 (ticks 0), the zero date.
    static const DateTime MinValue;
    /// 9999-12-31 23:59:59.9999999.
    static const DateTime MaxValue;

    /// The zero date, kind Unspecified.
    constexpr DateTime() : ticks_(0), kind_(DateTimeKind::Unspecified) {}
    /// The moment `ticks` after the zero date (clamped to [0, MaxTicks]).
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    /// From calendar fields; each out-of-range field is clamped (year [1, 9999], month [1, 12],
    /// day [1, days of the month], hour [0, 23], minute and second [0, 59], millisecond [0, 999]).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    /// From calendar fields, or nothing when any field is out of its range.
    static std::optional<DateTime> tryMake(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);

    /// Days of `month` in `year` [28, 31]; 0 when year is outside [1, 9999] or month outside [1, 12].
    static int DaysInMonth(int year, int month);
    /// Whether `year` has 29 February (false outside [1, 9999]).
    static bool IsLeapYear(int year);

    /// The UTC moment `milliseconds` after 1970-01-01 00:00:00 UTC (negative for earlier).
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
    /// Milliseconds since 1970-01-01 00:00:00, reading the ticks as UTC whatever the kind
    /// (rounded toward the past).
    std::int64_t ToUnixMilliseconds() const;

    /// The local moment for a UTC offset of `offsetMinutes` (east positive); a Local value is
    /// returned unchanged, an Unspecified one is taken as UTC.
    DateTime ToLocalTime(int offsetMinutes) const;
    /// The UTC moment for a local UTC offset of `offsetMinutes`; a Utc value is returned
    /// unchanged, an Unspecified one is taken as local.
    DateTime ToUniversalTime(int offsetMinutes) const;

    /// 100-nanosecond ticks since 0001-01-01 00:00:00.
    constexpr std::int64_t Ticks() const { return ticks_; }
    /// Whether the value is UTC, local or unspecified.
    constexpr DateTimeKind Kind() const { return kind_; }
    /// Calendar year [1, 9999].
    int Year() const;
    /// Month of the year [1, 12].
    int Month() const;
    /// Day of the month [1, 31].
    int Day() const;
    /// Hour of the day [0, 23].
    constexpr int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    /// Minute of the hour [0, 59].
    constexpr int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    /// Second of the minute [0, 59].
    constexpr int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    /// Millisecond of the second [0, 999].
    constexpr int Millisecond() const {
        return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000);
    }
    /// Day of the week [0, 6], 0 = Sunday.
    constexpr int DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    /// Day of the year [1, 366].
    int DayOfYear() const;
    /// Midnight of the same day, same kind.
    constexpr DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    /// Time since midnight.
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    /// Later by `ticks` 100-nanosecond units (earlier when negative).
    DateTime AddTicks(std::int64_t ticks) const;
    // The fractional adds round the offset half away from zero to whole milliseconds
    // (stored dates were made that way); NaN changes nothing.
    /// Later by `milliseconds` (earlier when negative).
    DateTime AddMilliseconds(double milliseconds) const;
    /// Later by `seconds`.
    DateTime AddSeconds(double seconds) const;
    /// Later by `minutes`.
    DateTime AddMinutes(double minutes) const;
    /// Later by `hours`.
    DateTime AddHours(double hours) const;
    /// Later by `days` of 24 hours.
    DateTime AddDays(double days) const;
    /// Same day and time `months` calendar months later; the day is cut to the month's last day.
    DateTime AddMonths(int months) const;
    /// Same day and time `years` later; 29 February becomes 28 February in a common year.
    DateTime AddYears(int years) const;

    /// The moment `span` later.
    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    /// The moment `span` earlier.
    DateTime operator-(TimeSpan span) const;
    /// The span from `other` to this moment (kinds are ignored).
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

    /// Moments compare by their ticks only.
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

private:
    DateTime addMilliseconds(double value, double scale) const;
    void datePart(int& year, int& month, int& day) const;

    std::int64_t ticks_;
    DateTimeKind kind_;
};

inline constexpr DateTime DateTime::MinValue = DateTime(0, DateTimeKind::Unspecified);
inline constexpr DateTime DateTime::MaxValue = DateTime(DateTime::MaxTicks, DateTimeKind::Unspecified);

} // namespace engine
