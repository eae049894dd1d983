#pragma once
// The banned-word masking routine by itself: no engine, no game. The game's filter and the chat relay
// both mask with it, so a line is masked the same on either side.
//
// Matching works on 16-bit text units, lower-cased unit by unit. The separators (digits, ASCII
// punctuation and the blank) are taken out before the search and put back in their places after it,
// so a word broken up with them is still found and the separators stay visible between the masks.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wordmask {

/// The separators: the ten ASCII digits, the 32 ASCII punctuation characters and the blank (43).
inline constexpr std::u16string_view Separators = u"0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ";

/// Whether `c` is one of Separators.
bool isSeparator(char16_t c);

/// UTF-8 to 16-bit units; malformed sequences read as U+FFFD, counted in `substitutions`.
std::u16string toUnits(std::string_view utf8, std::int32_t* substitutions = nullptr);
/// 16-bit units to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view units);

/// Each entry, in table order and lower-cased, replaces every non-overlapping occurrence in the
/// lower-cased letters with as many "*"; letters that stay keep their case, separators their place.
/// Nothing when no entry matched.
std::optional<std::u16string> mask(std::u16string_view input, std::span<const std::u16string> entries);
/// mask() on UTF-8 text: the very input bytes when nothing matched. [Limit: texts above 2^28 bytes
/// come back unchanged]
std::string maskUtf8(std::string_view input, std::span<const std::u16string> entries);

/// A word table file's text: one entry a line (UTF-8, an optional byte-order mark, "\r\n" or "\n"),
/// empty lines skipped. Lines that are not UTF-8 are left out and their 1-based numbers added to
/// `badLines` when given.
std::vector<std::u16string> parseTable(std::string_view text, std::vector<int>* badLines = nullptr);

}  // namespace wordmask
