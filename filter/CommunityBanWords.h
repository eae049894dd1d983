#pragma once
// The banned-word filter: masks banned words in chat messages and nicknames with asterisks.
//
// Matching works on 16-bit text units, lower-cased unit by unit. Digits, ASCII punctuation and the
// blank are taken out of the text before the search and put back in their places afterwards, so a
// word broken up with them is still found and the separators stay visible between the asterisks.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wordmask/WordMask.h"

/// A static service (no instances). Its two word tables are the data files
/// "filter/chat_words.txt" and "filter/nickname_words.txt" under the assets folder (UTF-8, one entry
/// a line, empty lines skipped), read on first use in each engine world. Main thread only.
class CommunityBanWords {
public:
    CommunityBanWords() = delete;

    /// The separators: the ten ASCII digits, the 32 ASCII punctuation characters and the blank (43).
    static constexpr std::u16string_view special_char_ = wordmask::Separators;

    /// convert_ with the chat table (UTF-8 in and out).
    static std::string convert_chat(std::string_view input_word);
    /// convert_ with the nickname table (UTF-8 in and out); a result holding "*" refuses the name.
    static std::string convert_teamname(std::string_view input_word);
    /// The UTF-8 text with every entry of the table masked; the very input bytes when nothing was
    /// masked. Malformed UTF-8 reads as U+FFFD, so a masked result carries U+FFFD in its place.
    /// [Limit: texts above 2^28 bytes come back unchanged]
    static std::string convert_(std::string_view input_word, std::span<const std::u16string> input_ban_words);
    /// The masking itself on 16-bit units: each entry, in table order and lower-cased, replaces every
    /// non-overlapping occurrence in the lower-cased letters with as many "*"; the letters that stay
    /// keep their case and every separator its place. The result has the input's length.
    static std::u16string convert_(std::u16string_view input_word, std::span<const std::u16string> input_ban_words);

    /// `len` asterisks (none for 0 or less); runs of 0 to 10 come from smal_star_.
    static std::u16string star(int len);
    /// Whether `c` is one of special_char_.
    static bool is_special(char16_t c);
    /// Whether `e` occurs in `set`.
    static bool is_contains(std::u16string_view set, std::u16string_view e);

    /// Runs of 0 to 10 asterisks; the run at position n has n of them.
    static const std::array<std::u16string, 11>& smal_star_();
    /// The chat table of the current world, in file order (empty when its file is missing).
    static std::span<const std::u16string> ban_chatwords_();
    /// The nickname table of the current world, in file order (empty when its file is missing).
    static std::span<const std::u16string> ban_team_name_();
};
