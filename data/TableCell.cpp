/*
 * Converts cell texts to typed values strictly: a conversion succeeds only if the whole trimmed
 * text is used and the value fits its type. Integers are checked digit by digit and then parsed
 * with from_chars, while float and double share toFloating. The vector conversions split at commas
 * and send each part through ToFloat. Failure is reported as an empty optional, with no logging or
 * throwing, so the caller words the error.
 */
#include "data/TableCell.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace {

// Compares fixed characters instead of calling isspace, so the result does not depend on the
// locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Empty text counts as no number, which also refuses a cell holding only a sign.
bool allDigits(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// from_chars takes no leading "+"; a "+" directly before the number is allowed, as the platform's
// number parse allows it.
std::string_view dropPlus(std::string_view text)
{
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars refuses it; dropping the plus
    // would let it pass as -5. A lone "+" stays as well and fails later.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

template <class F>
std::optional<F> toFloating(std::string_view text)
{
    text = dropPlus(trim(text));
    if (text.empty()) {
        return std::nullopt;
    }
    // Names such as "inf" and "nan" are no decimal numbers.
    for (const char c : text) {
        // This only filters characters, not their order. Text such as "1-2" passes here and is
        // refused below, because from_chars stops before the end.
        const bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+';
        if (!numeric) {
            return std::nullopt;
        }
    }
    F value{};
    const char* const last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, value, std::chars_format::general);
    // All three tests are needed: the error code catches "1e999", which is out of range, and the
    // end pointer catches leftovers, as in "1.5e", where parsing stops after "1.5".
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Empty parts are kept: "1,,3" gives three parts with an empty middle one, and an empty text gives
// one empty part. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> splitComma(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// On failure some elements of `out` may already be written, so callers use the array only when the
// answer is true. Blanks around a part are allowed, since ToFloat trims: "1, 2, 3" converts.
bool floatsOf(std::string_view text, float* out, std::size_t count)
{
    const std::vector<std::string_view> parts = splitComma(text);
    if (parts.size() < count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<float> value = TableCell::ToFloat(parts[i]);
        if (!value) {
            return false;
        }
        out[i] = *value;
    }
    return true;
}

}  // namespace

std::optional<std::string> TableCell::TextOf(const engine::SourceJson& cell)
{
    switch (cell.kind()) {
    case engine::SourceJson::Kind::String:
    case engine::SourceJson::Kind::Number:
        // A number keeps its source spelling, so 1.0 arrives as "1.0" and does not convert to an
        // integer.
        return cell.text();
    case engine::SourceJson::Kind::Bool:
        return std::string(cell.asBool() ? "True" : "False");
    default:
        return std::nullopt;
    }
}

std::optional<int> TableCell::ToInt32(std::string_view text)
{
    text = trim(text);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // Checked without the sign, so that "1.5", "1e3" and "--5" are refused before parsing; the
    // range is left to from_chars, which refuses 2147483648.
    if (!allDigits(digits)) {
        return std::nullopt;
    }
    text = dropPlus(text);
    int value = 0;
    const char* const last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, value);
    if (result.ec != std::errc() || result.ptr != last) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> TableCell::ToUInt64(std::string_view text)
{
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // A minus sign is no digit, so "-1" is refused here rather than wrapping to a huge value.
    if (!allDigits(text)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const char* const last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, value);
    if (result.ec != std::errc() || result.ptr != last) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> TableCell::ToDouble(std::string_view text)
{
    return toFloating<double>(text);
}

std::optional<float> TableCell::ToFloat(std::string_view text)
{
    return toFloating<float>(text);
}

std::optional<bool> TableCell::ToBool(std::string_view text)
{
    text = trim(text);
    // Only `a` is folded to lower case; `b` must already be lower case.
    const auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            const char lower = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
            if (lower != b[i]) {
                return false;
            }
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true")) {
        return true;
    }
    if (equalsIgnoringCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<engine::Vector3> TableCell::ToVector3(std::string_view text)
{
    float v[3] = {};
    if (!floatsOf(text, v, 3)) {
        return std::nullopt;
    }
    return engine::Vector3(v[0], v[1], v[2]);
}

std::optional<engine::Vector4> TableCell::ToVector4(std::string_view text)
{
    float v[4] = {};
    if (!floatsOf(text, v, 4)) {
        return std::nullopt;
    }
    return engine::Vector4{v[0], v[1], v[2], v[3]};
}

std::optional<int> TableCell::JsonInt32(const engine::SourceJson& cell)
{
    if (!cell.isNumber()) {
        return std::nullopt;
    }
    // The source text goes through the integer rules, so 3 is accepted while 3.0 and 3e0 are not.
    return ToInt32(cell.text());
}

std::string TableCell::RemoveSpaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != ' ') {
            out.push_back(c);
        }
    }
    return out;
}
