/*
 * Masks chat text and nicknames by picking the matching word table and passing both to wordmask,
 * which does the search and the replacing. The two tables are loaded together on first need and
 * then reused, so the first call in a world pays for reading both files. Separate small helpers
 * build asterisk runs and test characters.
 */
#include "filter/CommunityBanWords.h"

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/WorldStatic.h"
#include "wordmask/WordMask.h"

namespace {

/// One word table file: one entry a line, UTF-8.
std::vector<std::u16string> LoadTable(engine::World& world, const char* path)
{
    const std::optional<std::string> text = world.resources().loadText(path);
    if (!text) {
        world.log().error(std::string("CommunityBanWords : word table \"") + path +
                          "\" is missing; nothing is masked with it");
        return {};
    }
    std::vector<int> badLines;
    std::vector<std::u16string> table = wordmask::parseTable(*text, &badLines);
    // Bad lines are only reported; the table made from the rest of the file is still used.
    for (const int line : badLines) {
        world.log().error(std::string("CommunityBanWords : ") + path + " line " + std::to_string(line) +
                          " is not UTF-8; skipped");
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
        // Set before loading, so a missing file is logged once and not searched for again on every
        // message.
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
    return wordmask::maskUtf8(input_word, input_ban_words);
}

std::u16string CommunityBanWords::convert_(std::u16string_view input_word,
                                           std::span<const std::u16string> input_ban_words)
{
    // No value means nothing was masked, and the input is then copied as it is.
    std::optional<std::u16string> masked = wordmask::mask(input_word, input_ban_words);
    return masked ? std::move(*masked) : std::u16string(input_word);
}

std::u16string CommunityBanWords::star(int len)
{
    if (len <= 0) {
        return {};
    }
    const std::array<std::u16string, 11>& prepared = smal_star_();
    // The array holds runs up to 10: a length of 10 takes the prepared one, 11 builds a new
    // string. Negative lengths have to be gone by now, since the cast would turn them into huge
    // sizes.
    if (static_cast<std::size_t>(len) < prepared.size()) {
        return prepared[static_cast<std::size_t>(len)];
    }
    return std::u16string(static_cast<std::size_t>(len), u'*');
}

bool CommunityBanWords::is_special(char16_t c)
{
    return wordmask::isSeparator(c);
}

bool CommunityBanWords::is_contains(std::u16string_view set, std::u16string_view e)
{
    // Looks for `e` as one connected run, not for its single characters; an empty `e` counts as
    // contained.
    return set.find(e) != std::u16string_view::npos;
}

const std::array<std::u16string, 11>& CommunityBanWords::smal_star_()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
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
    // The span views the stored vector and copies nothing, so it must not be kept longer than the
    // table.
    return Tables().chat;
}

std::span<const std::u16string> CommunityBanWords::ban_team_name_()
{
    return Tables().teamName;
}
