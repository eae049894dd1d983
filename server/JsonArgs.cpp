#include "server/JsonArgs.h"

#include "server/ServiceErrors.h"

namespace server {

const JsonArgs::Json* JsonArgs::find(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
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
    if (text.empty() || text.size() > maxBytes) {
        throw ArgumentError(std::string(key) + " must be 1 to " + std::to_string(maxBytes) + " bytes");
    }
    return text;
}

std::string JsonArgs::optionalText(const Json& object, const char* key, size_t maxBytes, const std::string& def)
{
    const Json* value = find(object, key);
    if (value == nullptr) {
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
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool JsonArgs::isInteger(const Json& value, std::int64_t low, std::int64_t high)
{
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
    return value->get<std::int64_t>();
}

std::optional<std::int64_t> JsonArgs::optionalInteger(const Json& object, const char* key, std::int64_t low,
                                                      std::int64_t high)
{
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
