#pragma once
// Reading one setting of a flat JSON settings object.

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

/// The setting readers of the service's settings files. A key that is absent leaves `out` as it is.
class SettingsJson {
public:
    using Json = nlohmann::ordered_json;

    /// A JSON integer or a text holding one, within [low, high]; false with a reason otherwise.
    static bool readInt(const Json& object, const char* key, std::int64_t low, std::int64_t high, std::int64_t& out,
                        std::string& error);
    static bool readInt(const Json& object, const char* key, int low, int high, int& out, std::string& error);
    /// A JSON text; false with a reason otherwise.
    static bool readText(const Json& object, const char* key, std::string& out, std::string& error);
    /// The whole text of a settings file; false with a reason when it cannot be read.
    static bool readFile(const std::filesystem::path& file, std::string& text, std::string& error);
};

}  // namespace server
