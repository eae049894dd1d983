#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// The wire form of a date-time: "2021-03-04T05:06:07.5Z", UTC, with a fraction of up to three
/// digits whose trailing zeros are dropped. Values are milliseconds since 1970-01-01 UTC.
class WireTime {
public:
    /// The fields of a wire text as written; the fraction in 100-ns ticks (seven digits at the most).
    struct Fields {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        std::int64_t fractionTicks = 0;
    };

    /// Milliseconds per day.
    static constexpr std::int64_t DayMillis = 86'400'000;
    /// Milliseconds per week.
    static constexpr std::int64_t WeekMillis = 7 * DayMillis;

    /// The wire text of `unixMillis` (years 1 to 9999; outside values are clamped to that range).
    static std::string format(std::int64_t unixMillis);
    /// The moment of a wire text: "YYYY-MM-DDTHH:MM:SS[.fraction]Z" with up to seven fraction
    /// digits (cut to milliseconds); nothing for any other text or an impossible date.
    static std::optional<std::int64_t> parse(std::string_view text);
    /// The wire text of fields already in range; `milli` [0, 999] is written without trailing zeros.
    static std::string formatFields(int year, int month, int day, int hour, int minute, int second, int milli);
    /// The fields of "YYYY-MM-DDTHH:MM:SS[.fraction]Z" (one to seven fraction digits); the Z may be
    /// left out unless `zoneRequired`. Only the form is checked, not whether the date exists.
    static std::optional<Fields> parseFields(std::string_view text, bool zoneRequired);
    /// Day of the week of a moment [0, 6], 0 = Sunday.
    static int dayOfWeek(std::int64_t unixMillis);
    /// The first moment strictly after `unixMillis` that falls on `day` [0 Sunday, 6] at `hour`:00 UTC [0, 23].
    static std::int64_t nextWeekly(std::int64_t unixMillis, int day, int hour);
    /// The machine's UTC clock in milliseconds since 1970.
    static std::int64_t systemNow();
};

}  // namespace server
