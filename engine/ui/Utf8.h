#pragma once
// UTF-8 text as code points: widget text is UTF-8, limits and carets count code points.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

/// Code points of UTF-8 text; a malformed byte reads as U+FFFD and counts as one code point.
std::vector<char32_t> Utf8Decode(std::string_view text);
/// UTF-8 text of code points.
std::string Utf8Encode(const std::vector<char32_t>& codePoints);
/// Appends one code point as UTF-8.
void Utf8Append(std::string& out, char32_t codePoint);
/// Number of code points.
std::size_t Utf8Length(std::string_view text);

}  // namespace engine::ui
