/*
 * Validates a text of four fields split by bars and returns the first broken rule as a message, or
 * an empty string. The name field is decoded into code points first, because its length limit and
 * character tests work on those and not on bytes. ICU's character data decides what is a format
 * control and what can be seen, and the other three fields go through a strict number check.
 */
#include "server/DisplayName.h"

#include <unicode/uchar.h>

#include <vector>

namespace server {

namespace {

// Code points of valid UTF-8 (no overlongs, surrogates or values above U+10FFFF); false otherwise.
bool decodeUtf8(std::string_view text, std::vector<char32_t>& out)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // Leads 0xC0 and 0xC1 are left out because they could only encode values below 0x80,
            // so two-byte forms need no overlong test later.
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // The sequence's last byte sits at i + extra and must lie inside the text: with size 3, i
        // = 1 and extra = 2, index 3 is past the end.
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        // E0 80 AF decodes to 0x2F, which is below 0x800 and so overlong. F4 90 80 80 gives
        // 0x110000, which the upper limit refuses.
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool isControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// Zero-width, combining, blank and default-ignorable characters (fillers included) show nothing alone.
bool isVisible(char32_t cp)
{
    const auto c = static_cast<UChar32>(cp);
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return false;
    default:
        break;
    }
    // The category alone is not enough: the Hangul filler U+3164 counts as a letter but is
    // default-ignorable.
    return !u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) && !u_isUWhiteSpace(c);
}

// A plain decimal number within [low, high]: digits only, no leading zero unless it is "0".
bool plainNumber(std::string_view text, long low, long high)
{
    // At most nine digits keep the value at or below 999999999, which fits even a 32-bit long.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) {
        return false;
    }
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

}  // namespace

std::string DisplayName::check(std::string_view text)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Empty fields are kept, so "a||1|2" still has four fields and fails later at the frame id.
    while (true) {
        const size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    // A bar inside the name shows up here as a fifth field. The fixed indexes below rely on this
    // count.
    if (fields.size() != 4) {
        return "display name must be name|frame|face|level";
    }
    std::vector<char32_t> name;
    if (!decodeUtf8(fields[0], name)) {
        return "display name is not valid UTF-8";
    }
    // A letter followed by a combining mark counts as two characters.
    if (name.empty() || name.size() > static_cast<size_t>(MaxNameCharacters)) {
        return "name must be 1 to 50 characters";
    }
    bool visible = false;
    for (const char32_t cp : name) {
        if (isControl(cp)) {
            return "name must not hold control characters";
        }
        // Direction overrides, zero-width joiners and the like reorder or hide what others see.
        if (u_charType(static_cast<UChar32>(cp)) == U_FORMAT_CHAR) {
            return "name must not hold format controls";
        }
        // The loop runs on after a visible character is found, since later ones must still pass
        // the control and format tests.
        visible = visible || isVisible(cp);
    }
    if (!visible) {
        return "name needs a visible character";
    }
    if (!plainNumber(fields[1], 0, MaxItemId)) {
        return "frame id must be a whole number from 0 to 999999";
    }
    if (!plainNumber(fields[2], 0, MaxItemId)) {
        return "face id must be a whole number from 0 to 999999";
    }
    if (!plainNumber(fields[3], 0, MaxLevel)) {
        return "level must be a whole number from 0 to 99999";
    }
    return {};
}

}  // namespace server
