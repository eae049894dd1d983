#pragma once

#include <string>
#include <string_view>

namespace server {

/// The display-name rule: the form the game writes, name "|" frame id "|" face id "|" level.
/// The name is 1 to 50 characters of valid UTF-8 with no "|", no control characters and no format
/// controls (direction overrides, zero-width joiners, ...), holding at least one visible character
/// (not only blanks, combining marks or zero-width characters); the
/// three numbers are plain decimal digits (no sign, no leading zeros) within their ranges.
class DisplayName {
public:
    /// Longest name part in characters.
    static constexpr int MaxNameCharacters = 50;
    /// Largest frame and face id.
    static constexpr long MaxItemId = 999'999;
    /// Largest account level.
    static constexpr long MaxLevel = 99'999;

    /// Empty when `text` follows the rule, else the reason it does not.
    static std::string check(std::string_view text);
};

}  // namespace server
