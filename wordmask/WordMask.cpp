#include "wordmask/WordMask.h"

#include <algorithm>
#include <array>
#include <bitset>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "wordmask/ConvertState.h"

namespace wordmask {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;
/// Texts above this many bytes are not converted (ICU counts lengths in 32 bits).
constexpr std::size_t kMaxText = std::size_t{1} << 28;

constexpr std::array<bool, 128> MakeSeparatorTable()
{
    std::array<bool, 128> table{};
    for (const char16_t c : Separators) {
        table[c] = true;
    }
    return table;
}

constexpr std::array<bool, 128> kSeparator = MakeSeparatorTable();

/// Unicode simple lower-case mapping of one unit. ASCII and the Hangul syllables, nearly all of
/// what chat holds, are answered here (the syllables have no case); the rest asks ICU.
char16_t LowerUnit(char16_t c)
{
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    }
    if (c >= 0xAC00 && c <= 0xD7A3) {
        return c;
    }
    return static_cast<char16_t>(u_tolower(static_cast<UChar32>(c)));
}

/// The lower-case mapping of each unit by itself, so the length never changes.
void LowerInto(std::u16string_view text, std::u16string& out)
{
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = LowerUnit(text[i]);
    }
}

}  // namespace

bool isSeparator(char16_t c)
{
    return c < kSeparator.size() && kSeparator[c];
}

std::u16string toUnits(std::string_view utf8, std::int32_t* substitutions)
{
    if (utf8.empty()) {
        return {};
    }
    // A UTF-8 text never needs more 16-bit units than it has bytes.
    std::u16string units(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), kReplacement, substitutions, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    units.resize(static_cast<std::size_t>(length));
    return units;
}

std::string toUtf8(std::u16string_view units)
{
    if (units.empty()) {
        return {};
    }
    // At most three bytes per unit (a surrogate pair: four bytes for two units).
    std::string utf8(units.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length, units.data(),
                       static_cast<int32_t>(units.size()), kReplacement, nullptr, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

std::optional<std::u16string> mask(std::u16string_view input, std::span<const std::u16string> entries)
{
    ConvertState state;
    std::vector<bool> flags(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        flags[i] = isSeparator(input[i]);
        state.select_str_builder(flags[i]).push_back(input[i]);
    }

    std::u16string working;
    LowerInto(state.pure_str_builder, working);
    // The units the working text holds (masks included): an entry with a unit not among them cannot
    // match, which spares most of the searches.
    std::bitset<65536> present;
    for (const char16_t c : working) {
        present.set(c);
    }
    present.set(u'*');
    std::u16string entry;
    for (const std::u16string& raw : entries) {
        // An empty entry would match everywhere without ever moving on.
        if (raw.empty() || raw.size() > working.size() || !present.test(LowerUnit(raw.front()))) {
            continue;
        }
        LowerInto(raw, entry);
        if (!std::all_of(entry.begin() + 1, entry.end(), [&](char16_t c) { return present.test(c); })) {
            continue;
        }
        std::size_t pos = working.find(entry);
        while (pos != std::u16string::npos) {
            std::fill_n(working.begin() + static_cast<std::ptrdiff_t>(pos), entry.size(), u'*');
            pos = working.find(entry, pos + entry.size());
        }
    }
    if (working.find(u'*') == std::u16string::npos) {
        return std::nullopt;
    }

    for (std::size_t i = 0; i < working.size(); ++i) {
        if (working[i] == u'*') {
            state.pure_str_builder[i] = u'*';
        }
    }
    state.Finish();
    std::u16string result;
    result.reserve(input.size());
    for (const bool special : flags) {
        result.push_back(state.pop_by_flag(special));
    }
    return result;
}

std::string maskUtf8(std::string_view input, std::span<const std::u16string> entries)
{
    if (input.empty() || input.size() > kMaxText) {
        return std::string(input);
    }
    const std::optional<std::u16string> masked = mask(toUnits(input), entries);
    return masked ? toUtf8(*masked) : std::string(input);
}

std::vector<std::u16string> parseTable(std::string_view text, std::vector<int>* badLines)
{
    std::vector<std::u16string> table;
    std::string_view rest(text);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") {
        rest.remove_prefix(3);
    }
    int lineNumber = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        int32_t substitutions = 0;
        std::u16string entry = toUnits(line, &substitutions);
        if (substitutions > 0 || entry.empty()) {
            if (badLines != nullptr) {
                badLines->push_back(lineNumber);
            }
            continue;
        }
        table.push_back(std::move(entry));
    }
    return table;
}

}  // namespace wordmask
