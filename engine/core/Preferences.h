#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Files.h"

namespace engine {

class Log;

/// The key-value preference store: int, float and text values by key, kept in one file.
/// The file is read on construction and written by save() only. Keys keep insertion order.
/// Not thread-safe; use it from the main thread.
///
/// File format: a JSON object {key: {"t": "i"|"f"|"s", "v": value}}. Floats are stored as the
/// double of the same value (exact), or as the text "nan", "inf" or "-inf".
class Preferences {
public:
    /// Loads `file`. A missing file gives an empty store. A damaged one (not JSON, truncated,
    /// wrong shape) is renamed to "<name>.damaged-<n>" (n = 1, 2, ... the first free one), one
    /// error line goes to `log` and the store starts empty. `log` must outlive the store.
    Preferences(std::filesystem::path file, Log& log);

    /// The int under `key`, or `def` when absent or stored with another type.
    int getInt(const std::string& key, int def = 0) const;
    /// The float under `key`, or `def` when absent or stored with another type.
    float getFloat(const std::string& key, float def = 0.f) const;
    /// The text under `key`, or `def` when absent or stored with another type.
    std::string getString(const std::string& key, const std::string& def = "") const;

    // A Set replaces a value of any type; the key keeps its place in the order.
    /// Stores the int `value` under `key`.
    void setInt(const std::string& key, int value);
    /// Stores the float `value` under `key` (saved exactly, NaN and infinities included).
    void setFloat(const std::string& key, float value);
    /// Stores the UTF-8 text `value` under `key`.
    void setString(const std::string& key, const std::string& value);

    /// Whether `key` holds a value of any type.
    bool hasKey(const std::string& key) const;
    /// Removes `key` (nothing when absent).
    void deleteKey(const std::string& key);
    /// Removes every key.
    void deleteAll();

    /// Writes the store atomically when it changed since the last load or save; returns false
    /// (and logs an error line, the store staying dirty) when the file cannot be written. The file is
    /// replaced through a kept spare next to it ("<name>.spare"). Flushed (the default) also survives a
    /// power cut; ProcessSafe, for frequent saves, only a killed process (a power cut may lose the
    /// content since the last flushed save, and may damage the file).
    bool save(Files::Durability durability = Files::Durability::Flushed);
    /// Whether there are changes that save() has not written yet.
    bool isDirty() const { return dirty_; }

    /// The file the store lives in.
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    void load();
    bool parse(const std::string& text, std::string& reason);
    void moveAside(const std::string& reason);
    const Value* findValue(const std::string& key) const;
    void setValue(const std::string& key, Value value);

    std::filesystem::path file_;
    Log& log_;
    std::vector<std::pair<std::string, Value>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    bool dirty_ = false;
};

} // namespace engine
