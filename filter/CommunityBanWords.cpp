#include "filter/CommunityBanWords.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "filter/ConvertState.h"
#include "framework/WorldStatic.h"

namespace {

constexpr UChar32 kReplacement = 0xFFFD;
/// Texts above this many bytes or units are not converted (ICU counts lengths in 32 bits).
constexpr std::size_t kMaxText = std::size_t{1} << 28;

constexpr std::array<bool, 128> MakeSpecialTable()
{
    std::array<bool, 128> table{};
    for (const char16_t c : CommunityBanWords::special_char_) {
        table[c] = true;
    }
    return table;
}

constexpr std::array<bool, 128> kSpecial = MakeSpecialTable();

/// UTF-8 to 16-bit units; malformed sequences read as U+FFFD (counted in `substitutions`).
std::u16string ToUnits(std::string_view utf8, int32_t* substitutions = nullptr)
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

/// 16-bit units to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view units)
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

/// The masked text, or nothing when no entry matched.
std::optional<std::u16string> Mask(std::u16string_view input, std::span<const std::u16string> entries)
{
    ConvertState state;
    std::vector<bool> flags(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        flags[i] = CommunityBanWords::is_special(input[i]);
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

/// One word table file: one entry a line, UTF-8.
std::vector<std::u16string> LoadTable(engine::World& world, const char* path)
{
    std::vector<std::u16string> table;
    const std::optional<std::string> text = world.resources().loadText(path);
    if (!text) {
        world.log().error(std::string("CommunityBanWords : word table \"") + path +
                          "\" is missing; nothing is masked with it");
        return table;
    }
    std::string_view rest(*text);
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
        std::u16string entry = ToUnits(line, &substitutions);
        if (substitutions > 0 || entry.empty()) {
            world.log().error(std::string("CommunityBanWords : ") + path + " line " + std::to_string(lineNumber) +
                              " is not UTF-8; skipped");
            continue;
        }
        table.push_back(std::move(entry));
    }
    return table;
}

struct WordTables {
    bool filled = false;
    std::vector<std::u16string> chat;
    std::vector<std::u16string> teamName;
};

const WordTables& Tables()
{
    static WorldStatic<WordTables> tables;
    WordTables& current = tables.get();
    if (!current.filled) {
        current.filled = true;
        if (engine::World* world = engine::World::currentOrNull()) {
            current.chat = LoadTable(*world, "filter/chat_words.txt");
            current.teamName = LoadTable(*world, "filter/nickname_words.txt");
        }
    }
    return current;
}

}  // namespace

std::string CommunityBanWords::convert_chat(std::string_view input_word)
{
    return convert_(input_word, ban_chatwords_());
}

std::string CommunityBanWords::convert_teamname(std::string_view input_word)
{
    return convert_(input_word, ban_team_name_());
}

std::string CommunityBanWords::convert_(std::string_view input_word, std::span<const std::u16string> input_ban_words)
{
    if (input_word.empty() || input_word.size() > kMaxText) {
        return std::string(input_word);
    }
    const std::optional<std::u16string> masked = Mask(ToUnits(input_word), input_ban_words);
    return masked ? ToUtf8(*masked) : std::string(input_word);
}

std::u16string CommunityBanWords::convert_(std::u16string_view input_word,
                                           std::span<const std::u16string> input_ban_words)
{
    std::optional<std::u16string> masked = Mask(input_word, input_ban_words);
    return masked ? std::move(*masked) : std::u16string(input_word);
}

std::u16string CommunityBanWords::star(int len)
{
    if (len <= 0) {
        return {};
    }
    const std::array<std::u16string, 11>& prepared = smal_star_();
    if (static_cast<std::size_t>(len) < prepared.size()) {
        return prepared[static_cast<std::size_t>(len)];
    }
    return std::u16string(static_cast<std::size_t>(len), u'*');
}

bool CommunityBanWords::is_special(char16_t c)
{
    return c < kSpecial.size() && kSpecial[c];
}

bool CommunityBanWords::is_contains(std::u16string_view set, std::u16string_view e)
{
    return set.find(e) != std::u16string_view::npos;
}

const std::array<std::u16string, 11>& CommunityBanWords::smal_star_()
{
    static const std::array<std::u16string, 11> runs = [] {
        std::array<std::u16string, 11> made;
        for (std::size_t n = 0; n < made.size(); ++n) {
            made[n] = std::u16string(n, u'*');
        }
        return made;
    }();
    return runs;
}

std::span<const std::u16string> CommunityBanWords::ban_chatwords_()
{
    return Tables().chat;
}

std::span<const std::u16string> CommunityBanWords::ban_team_name_()
{
    return Tables().teamName;
}
