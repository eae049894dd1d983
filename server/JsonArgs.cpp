/*
 * Two kinds of checks on JSON input that share no state. The readers take one member of a parsed
 * object: each looks it up through find(), so a missing member, a null and a non-object parent
 * look alike, then checks kind and range and throws ArgumentError on a mismatch. The two scans,
 * nestingWithin() and integersFit64(), walk the raw text and step over strings with stringEnd().
 * They do not check syntax, so a true result does not mean that the text is valid JSON.
 */
#include "server/JsonArgs.h"

#include "server/ServiceErrors.h"

namespace server {

namespace {

// The index of the quote that ends the JSON string opened at `open`, or the text's end.
size_t stringEnd(std::string_view text, size_t open)
{
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // The escaped character can't end the string: in "a\"b" the middle quote is passed
            // over, while in "a\\" the second backslash is skipped and the quote after it closes.
            ++i;
        } else if (text[i] == '"') {
            return i;
        }
    }
    return text.size();
}

}  // namespace

const JsonArgs::Json* JsonArgs::find(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    // Points into `object`, so it holds only while that object lives and is not changed.
    return &*it;
}

std::string JsonArgs::text(const Json& object, const char* key, size_t maxBytes)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        throw ArgumentError(std::string(key) + " is missing");
    }
    if (!value->is_string()) {
        throw ArgumentError(std::string(key) + " must be a text");
    }
    const std::string& text = value->get_ref<const std::string&>();
    // size() counts bytes, not characters: "é" in UTF-8 takes 2 of maxBytes.
    if (text.empty() || text.size() > maxBytes) {
        throw ArgumentError(std::string(key) + " must be 1 to " + std::to_string(maxBytes) + " bytes");
    }
    return text;
}

std::string JsonArgs::optionalText(const Json& object, const char* key, size_t maxBytes, const std::string& def)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        // The default is returned as given, without a check against maxBytes.
        return def;
    }
    if (!value->is_string()) {
        throw ArgumentError(std::string(key) + " must be a text");
    }
    const std::string& text = value->get_ref<const std::string&>();
    if (text.size() > maxBytes) {
        throw ArgumentError(std::string(key) + " must be at most " + std::to_string(maxBytes) + " bytes");
    }
    return text;
}

bool JsonArgs::nestingWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Lands on the closing quote and the loop steps past it, so brackets inside strings
            // don't count; an unterminated string ends the scan.
            i = stringEnd(text, i);
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, {"a":[1]} reaches depth 2 and passes; [[[ fails at its third
            // bracket.
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool JsonArgs::integersFit64(std::string_view text)
{
    static constexpr std::string_view MaxUnsigned = "18446744073709551615";
    // The magnitude of the lowest signed value, one more than the highest signed value.
    static constexpr std::string_view MinSigned = "9223372036854775808";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = stringEnd(text, i);
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            continue;
        }
        const bool negative = c == '-';
        const size_t digitsFrom = negative ? i + 1 : i;
        size_t end = digitsFrom;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        const bool fraction = end < text.size() && (text[end] == '.' || text[end] == 'e' || text[end] == 'E');
        std::string_view digits = text.substr(digitsFrom, end - digitsFrom);
        // Leading zeros would distort the comparison by length below; one digit stays so that 0
        // remains a number.
        while (digits.size() > 1 && digits.front() == '0') {
            digits.remove_prefix(1);
        }
        const std::string_view limit = negative ? MinSigned : MaxUnsigned;
        // With equal lengths, text order is numeric order: 18446744073709551616 differs from the
        // limit only in its last digit, 6 > 5, and is refused. 1e30 passes as a fraction.
        if (!fraction && (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))) {
            return false;
        }
        // Skip the rest of the number (fraction and exponent digits hold no integer of their own).
        while (end < text.size() && (text[end] == '.' || text[end] == 'e' || text[end] == 'E' || text[end] == '+' ||
                                     text[end] == '-' || (text[end] >= '0' && text[end] <= '9'))) {
            ++end;
        }
        // `end` is at least i + 1, so the loop's own increment resumes right after the number.
        i = end - 1;
    }
    return true;
}

bool JsonArgs::isInteger(const Json& value, std::int64_t low, std::int64_t high)
{
    // Must come before the signed branch: is_number_integer() is also true for unsigned values,
    // and 18446744073709551615 read as signed would become -1 and could pass a low bound of -1.
    if (value.is_number_unsigned()) {
        const auto wide = value.get<std::uint64_t>();
        return wide <= static_cast<std::uint64_t>(INT64_MAX) && static_cast<std::int64_t>(wide) >= low &&
               static_cast<std::int64_t>(wide) <= high;
    }
    if (value.is_number_integer()) {
        const auto wide = value.get<std::int64_t>();
        return wide >= low && wide <= high;
    }
    return false;
}

std::int64_t JsonArgs::integer(const Json& object, const char* key, std::int64_t low, std::int64_t high)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        throw ArgumentError(std::string(key) + " is missing");
    }
    if (!isInteger(*value, low, high)) {
        throw ArgumentError(std::string(key) + " must be a whole number from " + std::to_string(low) + " to " +
                            std::to_string(high));
    }
    // Can't wrap, since isInteger() has already bounded the value by the signed range.
    return value->get<std::int64_t>();
}

std::optional<std::int64_t> JsonArgs::optionalInteger(const Json& object, const char* key, std::int64_t low,
                                                      std::int64_t high)
{
    // Only absence or null gives nullopt; a present value of the wrong kind or range still throws
    // in integer().
    if (find(object, key) == nullptr) {
        return std::nullopt;
    }
    return integer(object, key, low, high);
}

bool JsonArgs::flag(const Json& object, const char* key, bool def)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
        return def;
    }
    if (!value->is_boolean()) {
        throw ArgumentError(std::string(key) + " must be true or false");
    }
    return value->get<bool>();
}

}  // namespace server
