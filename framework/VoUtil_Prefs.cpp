// VoUtil: text-valued preference entries (the account backups).

#include <cctype>
#include <charconv>

#include "engine/core/World.h"
#include "framework/VoUtil.h"

namespace {

// The result is a view into the argument, so the text behind it must outlive it; the callers keep
// it in a local for that reason. The cast is needed because isspace is undefined for negative char
// values.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// The text is stored just as given, and Get_Decrypt reads it back under the same key.
void VoUtil::Set_Encrypt(const std::string& _key, const std::string& _value)
{
    engine::World::current().prefs().setString(_key, _value);
}

// "Default" is the marker for a missing entry, so a missing entry, an empty one and one holding
// that very word all read as empty.
std::string VoUtil::Get_Decrypt(const std::string& _key)
{
    const std::string value = engine::World::current().prefs().getString(_key, "Default");
    return value == "Default" ? std::string() : value;
}

// The whole trimmed text must be an integer that fits: " +7 " gives 7, while "12a", an overflow or
// a missing entry gives 0.
int VoUtil::Get_Decrypt_int(const std::string& _key)
{
    const std::string stored = Get_Decrypt(_key);
    std::string_view text = trimmed(stored);
    // from_chars does not accept a leading plus, so it is removed here. The check for a following
    // minus keeps "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return 0;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

// Cleans the text into a form that from_chars accepts, then parses it: "1,234.5e3" becomes
// "1234.5e3" and gives 1234500. The places of the commas are not checked, so "1,2,3" reads as 123.
// Text that does not fit gives 0.
double VoUtil::Get_Decrypt_double(const std::string& _key)
{
    const std::string stored = Get_Decrypt(_key);
    std::string_view text = trimmed(stored);
    bool negative = false;
    // The sign is kept aside and applied at the end. A second sign reaches the loop and is refused
    // there.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits with "," groups before the point, digits after it, then an optional exponent.
    std::string cleaned;
    bool seenPoint = false;
    bool seenExponent = false;
    bool mantissaDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // Digits of the exponent do not count, so a number needs at least one digit before its
            // "e".
            mantissaDigit = mantissaDigit || !seenExponent;
            cleaned += c;
        } else if (c == ',' && !seenPoint && !seenExponent && mantissaDigit) {
            continue;
        } else if (c == '.' && !seenPoint && !seenExponent) {
            seenPoint = true;
            cleaned += c;
        } else if ((c == 'e' || c == 'E') && !seenExponent && mantissaDigit) {
            seenExponent = true;
            cleaned += 'e';
            if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
                // The exponent's sign is consumed together with the "e", the one place where the
                // loop accepts a sign.
                cleaned += text[++i];
            }
        } else {
            return 0.0;
        }
    }
    if (!mantissaDigit) {
        return 0.0;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    // Catches an unfinished exponent such as "1e", where parsing stops after the 1, and values out
    // of range such as "1e999".
    if (error != std::errc() || end != cleaned.data() + cleaned.size()) {
        return 0.0;
    }
    return negative ? -value : value;
}
