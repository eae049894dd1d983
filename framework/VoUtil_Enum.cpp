// VoUtil: enumeration parsing (the number form of the strict parse; the rest is in the header).

#include <charconv>
#include <limits>

#include "framework/VoUtil.h"

// Parses an optional sign and decimal digits, then checks the number against the range of an
// integer of the given byte width and signedness. Sign and magnitude stay apart until the end, so
// one unsigned parse serves both kinds.
std::int64_t VoUtil::detail::ParseEnumNumber(const std::string& text, std::size_t bytes, bool isSigned)
{
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("Requested value '" + text + "' was not found.");
    }
    const unsigned bits = static_cast<unsigned>(bytes * 8);
    // Shifting a 64-bit value by 64 is undefined, so the full width is handled separately.
    const std::uint64_t unsignedMax = bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t(1) << bits) - 1;
    const std::uint64_t positiveMax = isSigned ? unsignedMax >> 1 : unsignedMax;
    // One signed byte allows -128 to 127; an unsigned type accepts "-0" but no other negative.
    const std::uint64_t negativeMax = isSigned ? positiveMax + 1 : 0;
    if ((!negative && magnitude > positiveMax) || (negative && magnitude > negativeMax)) {
        throw std::invalid_argument("Value '" + text + "' was either too large or too small for the enumeration.");
    }
    // Negating as unsigned avoids overflow for the lowest 64-bit value.
    return negative ? static_cast<std::int64_t>(std::uint64_t(0) - magnitude) : static_cast<std::int64_t>(magnitude);
}
