/*
 * Takes single values out of a parsed settings object and loads a settings file's text. The
 * readers report failure by returning false with a reason that names the key, and they write `out`
 * only on success. Since an absent key counts as success, a caller puts its default into `out`
 * beforehand.
 */
#include "server/SettingsJson.h"

#include <fstream>
#include <sstream>

namespace server {

bool SettingsJson::readInt(const Json& object, const char* key, std::int64_t low, std::int64_t high, std::int64_t& out,
                           std::string& error)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    std::int64_t value = 0;
    if (it->is_number_integer()) {
        value = it->get<std::int64_t>();
    } else if (it->is_string()) {
        const std::string text = it->get<std::string>();
        // The count of characters consumed must match the length: "12x" consumes 2 of 3 and is
        // refused. A number too large for 64 bits throws and is refused through the zero count.
        size_t used = 0;
        try {
            value = std::stoll(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != text.size()) {
            error = std::string("setting ") + key + " is not a whole number";
            return false;
        }
    } else {
        error = std::string("setting ") + key + " is not a whole number";
        return false;
    }
    if (value < low || value > high) {
        error = std::string("setting ") + key + " is out of range";
        return false;
    }
    out = value;
    return true;
}

bool SettingsJson::readInt(const Json& object, const char* key, int low, int high, int& out, std::string& error)
{
    // Starting from `out` carries the caller's default through when the key is absent. The cast
    // back loses nothing, as a value that was read lies between two ints.
    std::int64_t wide = out;
    if (!readInt(object, key, static_cast<std::int64_t>(low), static_cast<std::int64_t>(high), wide, error)) {
        return false;
    }
    out = static_cast<int>(wide);
    return true;
}

bool SettingsJson::readText(const Json& object, const char* key, std::string& out, std::string& error)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_string()) {
        error = std::string("setting ") + key + " is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}


bool SettingsJson::readFile(const std::filesystem::path& file, std::string& text, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read settings file " + file.string();
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file gives an empty text and still counts as read.
    text = content.str();
    return true;
}

}  // namespace server
