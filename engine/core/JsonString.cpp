#include "engine/core/JsonString.h"

#include <algorithm>

namespace engine {

void appendJsonString(std::string& out, const std::string& text, nlohmann::json::error_handler_t handler)
{
    // What the library writes unchanged: no control character, quote, backslash or byte above ASCII.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += nlohmann::json(text).dump(-1, ' ', false, handler);
}

}  // namespace engine
