/*
 * Converts between Unix milliseconds and UTC date-time text, and finds weekdays and weekly
 * moments. Both directions split a moment into a day number and the time within that day, then map
 * the day number to or from a calendar date with integer arithmetic alone. Divisions of moments
 * round down, so times before 1970 fall on the right day. The field-level functions check or write
 * only the form; the range checks are in parse() and the clamping is in format().
 */
#include "server/WireTime.h"

#include <algorithm>
#include <chrono>

namespace server {

namespace {

constexpr std::int64_t MinMillis = -62'135'596'800'000;  // 0001-01-01T00:00:00Z
constexpr std::int64_t MaxMillis = 253'402'300'799'999;  // 9999-12-31T23:59:59.999Z

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years, so the year within the 400-year era stays in [0, 399].
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 is the day number of 1970-01-01 counted from 0000-03-01.
    // That date gives 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based years and eras.
void civilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would come to 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

// `month` must be in [1, 12], since it indexes the table.
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Division rounding down where C++ rounds towards zero: -1 ms over a day gives day -1, leaving
// 86399999 ms within that day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// On failure `out` may hold the digits read so far, so it counts only when true is returned.
bool digits(std::string_view text, size_t at, size_t count, int& out)
{
    if (at + count > text.size()) {
        return false;
    }
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string WireTime::formatFields(int year, int month, int day, int hour, int minute, int second, int milli)
{
    // Written digit by digit: the fixed-width fields need no formatting pass, and the text is made once.
    char text[32];
    std::size_t length = 0;
    const auto put = [&](unsigned value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            text[length + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10u);
            value /= 10u;
        }
        length += static_cast<std::size_t>(width);
    };
    // The remainders hold each field to its width, so the text is at most 24 characters and fits
    // the buffer.
    put(static_cast<unsigned>(year) % 10000u, 4);
    text[length++] = '-';
    put(static_cast<unsigned>(month) % 100u, 2);
    text[length++] = '-';
    put(static_cast<unsigned>(day) % 100u, 2);
    text[length++] = 'T';
    put(static_cast<unsigned>(hour) % 100u, 2);
    text[length++] = ':';
    put(static_cast<unsigned>(minute) % 100u, 2);
    text[length++] = ':';
    put(static_cast<unsigned>(second) % 100u, 2);
    // 500 is written as ".500" and trimmed to ".5"; a whole second gets no dot at all.
    if (milli != 0) {
        text[length++] = '.';
        put(static_cast<unsigned>(milli) % 1000u, 3);
        while (text[length - 1] == '0') {
            --length;
        }
    }
    text[length++] = 'Z';
    return std::string(text, length);
}

std::optional<WireTime::Fields> WireTime::parseFields(std::string_view text, bool zoneRequired)
{
    Fields f;
    // The length test comes first because the separators are read at fixed positions.
    if (text.size() < 19 || !digits(text, 0, 4, f.year) || text[4] != '-' || !digits(text, 5, 2, f.month) ||
        text[7] != '-' || !digits(text, 8, 2, f.day) || text[10] != 'T' || !digits(text, 11, 2, f.hour) ||
        text[13] != ':' || !digits(text, 14, 2, f.minute) || text[16] != ':' || !digits(text, 17, 2, f.second)) {
        return std::nullopt;
    }
    size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // One second in ticks, divided by ten ahead of each digit: ".5" adds 5 * 1000000. The
        // seventh digit has scale 1, and an eighth is refused.
        std::int64_t scale = 10'000'000;
        size_t count = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (++count > 7) {
                return std::nullopt;
            }
            scale /= 10;
            f.fractionTicks += (text[at] - '0') * scale;
            ++at;
        }
        if (count == 0) {
            return std::nullopt;
        }
    }
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (zoneRequired) {
        return std::nullopt;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    return f;
}

std::string WireTime::format(std::int64_t unixMillis)
{
    const std::int64_t ms = std::clamp(unixMillis, MinMillis, MaxMillis);
    const std::int64_t days = floorDiv(ms, DayMillis);
    const std::int64_t inDay = ms - days * DayMillis;
    int year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    return formatFields(year, month, day, static_cast<int>(inDay / 3'600'000), static_cast<int>(inDay / 60'000 % 60),
                        static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
}

std::optional<std::int64_t> WireTime::parse(std::string_view text)
{
    const std::optional<Fields> f = parseFields(text, true);
    // The month is checked before daysInMonth() uses it as an index. A leap second, :60, is
    // refused.
    if (!f || f->year < 1 || f->month < 1 || f->month > 12 || f->day < 1 || f->day > daysInMonth(f->year, f->month) ||
        f->hour > 23 || f->minute > 59 || f->second > 59) {
        return std::nullopt;
    }
    const std::int64_t days = daysFromCivil(f->year, static_cast<unsigned>(f->month), static_cast<unsigned>(f->day));
    // Ticks are cut, not rounded: 1239999 ticks give 123 ms.
    return days * DayMillis + f->hour * 3'600'000LL + f->minute * 60'000LL + f->second * 1000LL +
           f->fractionTicks / 10'000;
}
int WireTime::dayOfWeek(std::int64_t unixMillis)
{
    // 1970-01-01 was a Thursday.
    const std::int64_t days = floorDiv(unixMillis, DayMillis);
    // The added 7 keeps the sum positive before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::int64_t WireTime::nextWeekly(std::int64_t unixMillis, int day, int hour)
{
    const std::int64_t midnight = floorDiv(unixMillis, DayMillis) * DayMillis;
    const int today = dayOfWeek(unixMillis);
    const int ahead = ((day - today) % 7 + 7) % 7;
    std::int64_t candidate = midnight + ahead * DayMillis + hour * 3'600'000LL;
    // Only possible when `day` is today and the hour has come; the exact moment itself also moves
    // on a week.
    if (candidate <= unixMillis) {
        candidate += WeekMillis;
    }
    return candidate;
}

std::int64_t WireTime::systemNow()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace server
