// Date-time and time-span formatting of FormatArg.

#include "framework/FormatNumbers.h"

#include <algorithm>
#include <cstdlib>

namespace formatting {

namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The width counts digits without the sign: -5 at width 2 becomes "-05". A longer number is
// written whole.
void appendPadded(std::string& out, std::int64_t value, int width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    if (value < 0) {
        out += '-';
    }
    out += digits;
}

// Length of the run of equal characters that starts at i. The position must lie inside the format;
// the result is then at least 1.
int repeatCount(std::string_view format, std::size_t i)
{
    int n = 1;
    while (i + static_cast<std::size_t>(n) < format.size() && format[i + static_cast<std::size_t>(n)] == format[i]) {
        ++n;
    }
    return n;
}

// Fraction of a second, `count` digits (1-7) of the ticks; trailing zeros dropped when `trim`.
void appendFraction(std::string& out, std::int64_t ticksOfSecond, int count, bool trim)
{
    // The ticks must lie between 0 and 9,999,999, since the padding length would wrap for an
    // eighth digit. Padding to seven digits first gives each digit its place: 50,000 ticks become
    // "0050000", and a count of 3 leaves "005". Further digits are cut off, not rounded.
    std::string digits = std::to_string(ticksOfSecond);
    digits.insert(0, 7 - digits.size(), '0');
    digits.resize(static_cast<std::size_t>(std::min(count, 7)));
    if (trim) {
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
    }
    out += digits;
}

// Appends a quoted or escaped literal starting at format[i]; returns true when one was taken.
bool appendLiteral(std::string& out, std::string_view format, std::size_t& i)
{
    // On success the position is left on the last character taken, because the caller's loop steps
    // past it.
    const char c = format[i];
    if (c == '\\' && i + 1 < format.size()) {
        out += format[++i];
        return true;
    }
    if (c == '\'' || c == '"') {
        const std::size_t close = format.find(c, i + 1);
        // A quote that is not closed makes the rest of the format literal.
        const std::size_t end = close == std::string_view::npos ? format.size() : close;
        out += format.substr(i + 1, end - i - 1);
        i = end;
        return true;
    }
    if (c == '%' && format.size() > 1) {
        return true;  // "%d": a one-letter custom pattern
    }
    return false;
}

// Walks a custom pattern: literals are copied, each run of one letter goes to `field(letter, count)`,
// and a run that `field` does not take is copied as it stands.
template <class Field>
std::string customText(std::string_view format, Field field)
{
    // In "HH:mm" the field function receives 'H' with 2 and 'm' with 2, while it declines ':' and
    // so has it copied.
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (appendLiteral(out, format, i)) {
            continue;
        }
        const char c = format[i];
        const int n = repeatCount(format, i);
        if (!field(out, c, n)) {
            out.append(static_cast<std::size_t>(n), c);
        }
        // The loop adds one itself, so the position moves to the last character of the run.
        i += static_cast<std::size_t>(n) - 1;
    }
    return out;
}

// "H:mm:ss" with the hours `hourWidth` digits wide at least.
void appendClock(std::string& out, int hours, int hourWidth, int minutes, int seconds)
{
    appendPadded(out, hours, hourWidth);
    out += ':';
    appendPadded(out, minutes, 2);
    out += ':';
    appendPadded(out, seconds, 2);
}

// A one-letter specifier with the custom pattern it stands for. A pattern must be longer than one
// character, or dateTimeText would look it up as a standard specifier again.
struct StandardPattern {
    char specifier;
    const char* pattern;
};

constexpr StandardPattern kStandardPatterns[] = {
    {'d', "MM/dd/yyyy"},
    {'D', "dddd, dd MMMM yyyy"},
    {'f', "dddd, dd MMMM yyyy HH:mm"},
    {'F', "dddd, dd MMMM yyyy HH:mm:ss"},
    {'g', "MM/dd/yyyy HH:mm"},
    {'G', "MM/dd/yyyy HH:mm:ss"},
    {'M', "MMMM dd"},
    {'m', "MMMM dd"},
    {'o', "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"},
    {'O', "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK"},
    {'s', "yyyy'-'MM'-'dd'T'HH':'mm':'ss"},
    {'t', "HH:mm"},
    {'T', "HH:mm:ss"},
    {'u', "yyyy'-'MM'-'dd HH':'mm':'ss'Z'"},
    {'Y', "yyyy MMMM"},
    {'y', "yyyy MMMM"},
};

}  // namespace

std::string dateTimeText(const engine::DateTime& t, std::string_view specifier)
{
    if (specifier.size() <= 1) {
        // No specifier means 'G', the full date and time. The table's pattern goes back through
        // this function, where its length sends it to the custom branch.
        const char standard = specifier.empty() ? 'G' : specifier[0];
        for (const StandardPattern& p : kStandardPatterns) {
            if (p.specifier == standard) {
                return dateTimeText(t, p.pattern);
            }
        }
        badSpecifier(specifier);
    }
    return customText(specifier, [&t](std::string& out, char c, int n) {
        switch (c) {
        case 'y':
            // One or two letters show the year within its century: 2005 is "5" under "y", "05"
            // under "yy" and "2005" under "yyyy".
            appendPadded(out, n <= 2 ? t.Year() % 100 : t.Year(), n == 1 ? 1 : n);
            break;
        case 'M':
            if (n >= 4) {
                // Months count from 1 and the table from 0.
                out += kMonthNames[t.Month() - 1];
            } else if (n == 3) {
                out += std::string_view(kMonthNames[t.Month() - 1]).substr(0, 3);
            } else {
                appendPadded(out, t.Month(), n);
            }
            break;
        case 'd':
            if (n >= 4) {
                out += kDayNames[t.DayOfWeek()];
            } else if (n == 3) {
                out += std::string_view(kDayNames[t.DayOfWeek()]).substr(0, 3);
            } else {
                appendPadded(out, t.Day(), n);
            }
            break;
        case 'h':
            // On the twelve-hour clock both midnight and noon read 12, and 13 reads 1. Runs longer
            // than two letters are still padded to only two digits.
            appendPadded(out, t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, std::min(n, 2));
            break;
        case 'H':
            appendPadded(out, t.Hour(), std::min(n, 2));
            break;
        case 'm':
            appendPadded(out, t.Minute(), std::min(n, 2));
            break;
        case 's':
            appendPadded(out, t.Second(), std::min(n, 2));
            break;
        case 'f':
        case 'F':
            // The remainder drops the whole seconds and leaves the ticks within the current
            // second. 'f' keeps trailing zeros, 'F' drops them.
            appendFraction(out, t.Ticks() % engine::TimeSpan::TicksPerSecond, n, c == 'F');
            break;
        case 't':
            out += n == 1 ? (t.Hour() < 12 ? "A" : "P") : (t.Hour() < 12 ? "AM" : "PM");
            break;
        case 'K':
            if (t.Kind() == engine::DateTimeKind::Utc) {
                out += 'Z';
            }
            break;
        case 'z':
            break;  // the offset is not carried by the value
        default:
            return false;
        }
        return true;
    });
}

std::string timeSpanText(const engine::TimeSpan& span, std::string_view specifier)
{
    const std::int64_t ticks = span.Ticks();
    // The negation below is done in unsigned arithmetic because the lowest tick count has no
    // positive counterpart in the signed type.
    const bool negative = ticks < 0;
    // Components as magnitudes; the sign is written once in front.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::int64_t days = static_cast<std::int64_t>(magnitude / engine::TimeSpan::TicksPerDay);
    // Each unit is a whole count reduced by the size of the next larger one, while days stay
    // unreduced. A span of 93,784 seconds gives 1 day, 2 hours, 3 minutes and 4 seconds.
    const int hours = static_cast<int>((magnitude / engine::TimeSpan::TicksPerHour) % 24);
    const int minutes = static_cast<int>((magnitude / engine::TimeSpan::TicksPerMinute) % 60);
    const int seconds = static_cast<int>((magnitude / engine::TimeSpan::TicksPerSecond) % 60);
    const std::int64_t fraction = static_cast<std::int64_t>(magnitude % engine::TimeSpan::TicksPerSecond);

    std::string out;
    if (specifier.empty() || specifier == "c" || specifier == "t" || specifier == "T") {
        if (negative) {
            out += '-';
        }
        // Days and fraction appear only when they are not zero: the span of 93,784 seconds reads
        // "1.02:03:04", and half a second more adds ".5000000".
        if (days != 0) {
            out += std::to_string(days) + ".";
        }
        appendClock(out, hours, 2, minutes, seconds);
        if (fraction != 0) {
            out += '.';
            appendFraction(out, fraction, 7, false);
        }
        return out;
    }
    if (specifier == "g" || specifier == "G") {
        // The long form writes every part, the short one leaves out what is zero. For 93,784
        // seconds "G" gives "1:02:03:04.0000000" and "g" gives "1:2:03:04".
        const bool full = specifier == "G";
        if (negative) {
            out += '-';
        }
        if (days != 0 || full) {
            out += std::to_string(days) + ":";
        }
        appendClock(out, hours, full ? 2 : 1, minutes, seconds);
        if (fraction != 0 || full) {
            out += '.';
            appendFraction(out, fraction, 7, !full);
        }
        return out;
    }
    // Custom patterns see magnitudes, so a negative span shows no sign unless the pattern has a
    // literal one. Days have no upper limit and are padded to the full length of their run, the
    // clock fields to two digits at most.
    return customText(specifier, [&](std::string& text, char c, int n) {
        switch (c) {
        case 'd':
            appendPadded(text, days, n);
            break;
        case 'h':
            appendPadded(text, hours, std::min(n, 2));
            break;
        case 'm':
            appendPadded(text, minutes, std::min(n, 2));
            break;
        case 's':
            appendPadded(text, seconds, std::min(n, 2));
            break;
        case 'f':
        case 'F':
            appendFraction(text, fraction, n, c == 'F');
            break;
        default:
            return false;
        }
        return true;
    });
}

}  // namespace formatting
