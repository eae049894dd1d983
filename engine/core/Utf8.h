#pragma once
// UTF-8 text as code points: widget text is UTF-8, limits and carets count code points.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Code points of UTF-8 text; each maximal ill-formed subsequence (a byte that cannot start a
/// character, or the start of a character cut short) reads as one U+FFFD and counts as one code point.
std::vector<char32_t> Utf8Decode(std::string_view text);
/// The code point that starts at `text[at]`, moving `at` past it; damaged text as in Utf8Decode.
/// [Limit: at < text.size()]
char32_t Utf8DecodeNext(std::string_view text, std::size_t& at);
/// UTF-8 text of code points.
std::string Utf8Encode(const std::vector<char32_t>& codePoints);
/// Appends one code point as UTF-8.
void Utf8Append(std::string& out, char32_t codePoint);
/// Number of code points.
std::size_t Utf8Length(std::string_view text);

}  // namespace engine
