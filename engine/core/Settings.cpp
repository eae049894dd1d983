/*
 * Merges up to two flat JSON files into one map of texts and converts a text to a number or bool
 * when it is asked for. The constructor reads the defaults before the overrides, and set() writes
 * to the same map, so the latest value of a key wins. readFile gathers a file in a map of its own
 * and merges it only when the whole file is good. The typed getters return the caller's default
 * for a text they cannot convert and log nothing.
 */
#include "engine/core/Settings.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SourceJson.h"

namespace engine {

namespace {

// Changes only the ASCII letters, whatever the locale; other bytes pass through.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

} // namespace

// The order is the precedence: a key in the second file replaces the first one's, and keys it
// lacks keep their defaults. The results are not needed, as a file that fails leaves the map as it
// was.
Settings::Settings(const std::filesystem::path& defaultsFile, const std::filesystem::path& overridesFile, Log& log) {
    if (!defaultsFile.empty()) {
        readFile(defaultsFile, true, log);
    }
    if (!overridesFile.empty()) {
        readFile(overridesFile, false, log);
    }
}

bool Settings::readFile(const std::filesystem::path& file, bool required, Log& log) {
    std::error_code ec;
    // With the error code overload a failed lookup does not throw; it gives false and is treated
    // as a missing file.
    if (!std::filesystem::exists(file, ec)) {
        if (required) {
            log.error("Settings: missing " + file.string());
        }
        return false;
    }
    const std::optional<std::string> text = Files::readAll(file);
    if (!text.has_value()) {
        log.error("Settings: cannot read " + file.string() + "; ignored");
        return false;
    }
    std::string reason;
    const std::optional<SourceJson> root = SourceJson::parse(*text, &reason);
    if (root.has_value() && !root->isObject()) {
        reason = "not a JSON object";
    }
    std::unordered_map<std::string, std::string> read;
    if (root.has_value() && root->isObject()) {
        for (const auto& [key, value] : root->members()) {
            // A number keeps the text it has in the file, so 1.50 stays "1.50". A null, array or
            // object as a value makes the whole file count as damaged.
            if (value.isString() || value.isNumber()) {
                read[key] = value.text();
            } else if (value.isBool()) {
                read[key] = value.asBool() ? "true" : "false";
            } else {
                // Only the key is named: values may be secrets.
                reason = "the value of \"" + key + "\" is not a string, number or bool";
                read.clear();
                break;
            }
        }
    }
    // An empty reason stands for success; parse fills it whenever it returns no value.
    if (!reason.empty()) {
        log.error("Settings: " + file.string() + " is damaged (" + reason + "); ignored");
        return false;
    }
    for (auto& [key, value] : read) {
        values_[key] = std::move(value);
    }
    return true;
}

void Settings::set(const std::string& key, const std::string& value) { values_[key] = value; }

bool Settings::has(const std::string& key) const { return values_.find(key) != values_.end(); }

std::string Settings::getString(const std::string& key, const std::string& def) const {
    const auto found = values_.find(key);
    return found == values_.end() ? def : found->second;
}

int Settings::getInt(const std::string& key, int def) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return def;
    }
    const std::string& text = found->second;
    const char* const last = text.data() + text.size();
    int value = 0;
    // The whole text must be the number: "42" gives 42, while "42px", " 42", "+42" and an empty
    // text give `def`. So does "3000000000", which is out of range for a 32-bit int.
    const auto result = std::from_chars(text.data(), last, value);
    return result.ec == std::errc() && result.ptr == last ? value : def;
}

double Settings::getDouble(const std::string& key, double def) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return def;
    }
    const std::string& text = found->second;
    const char* const last = text.data() + text.size();
    double value = 0;
    // Exponents are accepted, so "1e3" gives 1000; trailing characters or a value beyond the range
    // of a double give `def`.
    const auto result = std::from_chars(text.data(), last, value);
    return result.ec == std::errc() && result.ptr == last ? value : def;
}

bool Settings::getBool(const std::string& key, bool def) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return def;
    }
    // Because numbers are kept as text, a JSON 1 or 0 reads as a bool too, but 1.0 does not and
    // gives `def`.
    const std::string text = lowered(found->second);
    if (text == "1" || text == "true") {
        return true;
    }
    if (text == "0" || text == "false") {
        return false;
    }
    return def;
}

} // namespace engine
