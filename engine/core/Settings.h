#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {

class Log;

/// String-keyed settings (account identifiers, keys, addresses, switches): the defaults file,
/// then the overrides file on top, then values set by the program (tests, program arguments).
/// Both files are flat JSON objects of key -> string, number or bool; numbers keep their text
/// and bools read "true" / "false". Values are never written to the log.
/// Not thread-safe for writes; read-only use from several threads is fine.
class Settings {
public:
    /// Reads `defaultsFile`, then `overridesFile` when it exists (an empty path skips a file).
    /// A missing defaults file and a damaged file of either kind log one error line to `log`;
    /// a damaged file is ignored as a whole.
    Settings(const std::filesystem::path& defaultsFile, const std::filesystem::path& overridesFile, Log& log);

    /// Sets `key` to `value`, over anything read from the files.
    void set(const std::string& key, const std::string& value);

    /// Whether `key` has a value.
    bool has(const std::string& key) const;
    /// The text of `key`, or `def` when absent.
    std::string getString(const std::string& key, const std::string& def = "") const;
    /// The 32-bit integer of `key`, or `def` when absent or not an integer text ("5.0" is not).
    int getInt(const std::string& key, int def = 0) const;
    /// The number of `key`, or `def` when absent or not a number text.
    double getDouble(const std::string& key, double def = 0.0) const;
    /// True for "1" and "true", false for "0" and "false" (any letter case), else `def`.
    bool getBool(const std::string& key, bool def = false) const;

private:
    bool readFile(const std::filesystem::path& file, bool required, Log& log);

    std::unordered_map<std::string, std::string> values_;
};

} // namespace engine
