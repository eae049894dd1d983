#include "account/CompactJson.h"

#include <array>
#include <charconv>
#include <cmath>

namespace CompactJson {

namespace {

// A string the library writes between quotes as it stands: no control character, quote, backslash or
// byte of a multi-byte sequence (those go through the library, for its escapes and UTF-8 checks).
bool Plain(const std::string& text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') {
            return false;
        }
    }
    return true;
}

void AppendString(std::string& out, const std::string& text, ErrorHandler handler)
{
    if (Plain(text)) {
        out += '"';
        out += text;
        out += '"';
    } else {
        out += Json(text).dump(-1, ' ', false, handler);
    }
}

template <class Integer>
void AppendInteger(std::string& out, Integer value)
{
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
            AppendString(out, key, handler);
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
        AppendString(out, value.get_ref<const Json::string_t&>(), handler);
        return;
    case Json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::number_integer:
        AppendInteger(out, value.get<Json::number_integer_t>());
        return;
    case Json::value_t::number_unsigned:
        AppendInteger(out, value.get<Json::number_unsigned_t>());
        return;
    case Json::value_t::number_float: {
        const double number = value.get<double>();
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
