#pragma once
// The compact text of a document, as the JSON library's dump(-1, ' ', false, handler) writes it, written
// without its per-character escaping pass for the strings that need no escape (most of a save's).

#include <string>

#include <nlohmann/json.hpp>

namespace CompactJson {

using Json = nlohmann::ordered_json;
using ErrorHandler = Json::error_handler_t;

/// Appends the text of `value` to `out`; strings with invalid UTF-8 are handled as `handler` says.
void Append(std::string& out, const Json& value, ErrorHandler handler = ErrorHandler::strict);

/// The text of `value`, its room taken at once when `sizeHint` is the length expected.
std::string Text(const Json& value, ErrorHandler handler = ErrorHandler::strict, std::size_t sizeHint = 0);

}  // namespace CompactJson
