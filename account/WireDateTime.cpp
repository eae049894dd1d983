#include "account/WireDateTime.h"

#include <cstdint>
#include <cstdio>

namespace {

/// Reads exactly `count` decimal digits at `pos`; false when any is not a digit.
bool digits(std::string_view text, std::size_t pos, std::size_t count, int& value)
{
    if (pos + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::string WireDateTime::Format(const engine::DateTime& value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", value.Year(), value.Month(), value.Day(),
                  value.Hour(), value.Minute(), value.Second());
    std::string out(text);
    const int millisecond = value.Millisecond();
    if (millisecond != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03d", millisecond);
        std::string digitsText(fraction);
        while (digitsText.back() == '0') {
            digitsText.pop_back();
        }
        out += digitsText;
    }
    out += 'Z';
    return out;
}

std::optional<engine::DateTime> WireDateTime::Parse(std::string_view text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(text, 5, 2, month) ||
        text[7] != '-' || !digits(text, 8, 2, day) || text[10] != 'T' || !digits(text, 11, 2, hour) ||
        text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    std::size_t pos = 19;
    std::int64_t fractionTicks = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::int64_t scale = engine::TimeSpan::TicksPerSecond;
        std::size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (++count > 7) {
                return std::nullopt;
            }
            scale /= 10;
            fractionTicks += (text[pos] - '0') * scale;
            ++pos;
        }
        if (count == 0) {
            return std::nullopt;
        }
    }
    if (pos < text.size() && text[pos] == 'Z') {
        ++pos;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    const std::optional<engine::DateTime> whole =
        engine::DateTime::tryMake(year, month, day, hour, minute, second, 0, engine::DateTimeKind::Utc);
    if (!whole) {
        return std::nullopt;
    }
    return engine::DateTime(whole->Ticks() + fractionTicks, engine::DateTimeKind::Utc);
}
