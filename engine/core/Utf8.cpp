/*
 * Decodes and encodes UTF-8 by hand, one code point at a time. The whole-text functions are loops
 * over the single-step ones, so the treatment of damaged bytes sits in Utf8DecodeNext alone, and
 * the length of a text agrees with the number of code points its decoding gives.
 */
#include "engine/core/Utf8.h"

namespace engine {

namespace {

constexpr char32_t Replacement = 0xFFFD;

}  // namespace

// Table 3-7 of the Unicode standard: the second byte's range depends on the lead byte, the others
// are 80..BF. A sequence ends at the first byte out of range, which then starts the next one.
char32_t Utf8DecodeNext(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    ++at;
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlongs
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;   // no overlongs
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return Replacement;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    // Lead 0xE2 gives 0x02.
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (at >= text.size()) {
            return Replacement;
        }
        const auto next = static_cast<unsigned char>(text[at]);
        if (next < low || next > high) {
            return Replacement;
        }
        // The byte is consumed only once accepted; a refused one stays at `at` for the next call.
        cp = (cp << 6) | (next & 0x3F);
        ++at;
        // The narrowed range holds for the second byte alone.
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

std::vector<char32_t> Utf8Decode(std::string_view text)
{
    std::vector<char32_t> out;
    // A code point takes at least one byte, so this is enough without growing.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        out.push_back(Utf8DecodeNext(text, at));
    }
    return out;
}

void Utf8Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: 0x20AC >> 12 is 2, the middle six bits are 0x02, the low six
        // 0x2C.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8Encode(const std::vector<char32_t>& codePoints)
{
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t cp : codePoints) {
        Utf8Append(out, cp);
    }
    return out;
}

std::size_t Utf8Length(std::string_view text)
{
    return Utf8Decode(text).size();
}

}  // namespace engine
