#pragma once
// The date-time text of the account document: "2021-03-04T05:06:07.5Z".

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

/// Writes and reads the document's date-time text. The clock value is written as held (no time-zone
/// conversion); the letter Z is part of the form.
class WireDateTime {
public:
    WireDateTime() = delete;

    /// "yyyy-MM-ddTHH:mm:ss[.f]Z": a fraction of up to three digits (milliseconds), trailing zeros
    /// dropped, none for whole seconds; time below the millisecond is cut off (never rounded up).
    /// The zero date gives "0001-01-01T00:00:00Z".
    static std::string Format(const engine::DateTime& value);

    /// The moment of a text "yyyy-MM-ddTHH:mm:ss[.fffffff][Z]" (one to seven fraction digits, kept
    /// to the 100-ns tick), of kind Utc; nothing for any other text or an impossible date.
    static std::optional<engine::DateTime> Parse(std::string_view text);
};
