#pragma once
// A string written as the JSON library writes it between quotes (UTF-8 kept as it is), without the
// library's per-character pass for the plain ASCII most texts are.

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// Appends `text` quoted; escapes and multi-byte or invalid UTF-8 go through the library, the latter
/// handled as `handler` says.
void appendJsonString(std::string& out, const std::string& text, nlohmann::json::error_handler_t handler);

}  // namespace engine
