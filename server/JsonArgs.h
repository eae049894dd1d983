#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

/// Strict readers of request arguments: a value of the wrong JSON kind or out of range throws
/// ArgumentError naming the key; nothing is converted (no "1" for 1, no 1.0 or 1e12 for an integer).
class JsonArgs {
public:
    using Json = nlohmann::ordered_json;

    /// The member `key` of `object`, or null when absent (a JSON null counts as absent).
    static const Json* find(const Json& object, const char* key);
    /// A required text of 1 to `maxBytes` bytes.
    static std::string text(const Json& object, const char* key, size_t maxBytes);
    /// An optional text of 0 to `maxBytes` bytes; `def` when absent.
    static std::string optionalText(const Json& object, const char* key, size_t maxBytes, const std::string& def);
    /// A required JSON integer within [low, high].
    static std::int64_t integer(const Json& object, const char* key, std::int64_t low, std::int64_t high);
    /// An optional JSON integer within [low, high].
    static std::optional<std::int64_t> optionalInteger(const Json& object, const char* key, std::int64_t low,
                                                       std::int64_t high);
    /// An optional JSON boolean; `def` when absent.
    static bool flag(const Json& object, const char* key, bool def);
    /// Whether the arrays and objects of a JSON text nest at most `maxDepth` deep (strings skipped).
    /// Deeper texts are refused before parsing: reading and writing them would recurse that deep.
    static bool nestingWithin(std::string_view text, int maxDepth);
    /// Whether every integer of a JSON text (a number without fraction or exponent) fits 64 bits
    /// (signed, or unsigned when positive). Wider ones would be read as floating-point numbers.
    static bool integersFit64(std::string_view text);
    /// Whether `value` is a JSON integer within [low, high].
    static bool isInteger(const Json& value, std::int64_t low, std::int64_t high);
};

}  // namespace server
