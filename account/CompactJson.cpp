/*
 * Writes a JSON value as text by walking it recursively: Append picks a branch by the value's
 * type, and the object and array branches call Append again for their children. The text grows in
 * one shared output string, so nesting needs no temporary strings. Text is the wrapper that
 * supplies an empty string. Nothing is rolled back, so if a nested call throws, the part already
 * written stays in the caller's string.
 */
#include "account/CompactJson.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/JsonString.h"

namespace CompactJson {

namespace {

template <class Integer>
void AppendInteger(std::string& out, Integer value)
{
    // The longest 64-bit values take 20 characters, such as -9223372036854775808, so 24 are enough
    // and the conversion's error code needs no test.
    std::array<char, 24> digits{};
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

}  // namespace

void Append(std::string& out, const Json& value, ErrorHandler handler)
{
    switch (value.type()) {
    case Json::value_t::object: {
        const auto& members = value.get_ref<const Json::object_t&>();
        out += '{';
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!first) {
                out += ',';
            }
            first = false;
            engine::appendJsonString(out, key, handler);
            out += ':';
            Append(out, member, handler);
        }
        out += '}';
        return;
    }
    case Json::value_t::array: {
        const auto& items = value.get_ref<const Json::array_t&>();
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i != 0) {
                out += ',';
            }
            Append(out, items[i], handler);
        }
        out += ']';
        return;
    }
    case Json::value_t::string:
        engine::appendJsonString(out, value.get_ref<const Json::string_t&>(), handler);
        return;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
        AppendInteger(out, value.get<Json::number_integer_t>());
        return;
    // Kept apart from the signed case because values above 9223372036854775807 do not fit the
    // signed type.
    case Json::value_t::number_unsigned:
        AppendInteger(out, value.get<Json::number_unsigned_t>());
        return;
    case Json::value_t::number_float: {
        const double number = value.get<double>();
        // JSON has no text for NaN or infinity, so they become null; a finite 2.0 keeps its
        // fraction and is written as 2.0.
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
        std::array<char, 64> digits{};
        out.append(digits.data(), nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), number));
        return;
    }
    case Json::value_t::null:
        out += "null";
        return;
    default:
        out += value.dump(-1, ' ', false, handler);  // binary and discarded values, as the library writes them
        return;
    }
}

std::string Text(const Json& value, ErrorHandler handler, std::size_t sizeHint)
{
    std::string out;
    out.reserve(sizeHint);
    Append(out, value, handler);
    return out;
}

}  // namespace CompactJson
