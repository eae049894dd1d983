#pragma once
// The device's backups of account values: gold, volts, experience, hero levels and the stamp of the
// last Common save from this device.

#include <cstdint>
#include <optional>
#include <string>

/// Backups are preference texts "<value>|<tag>", the tag an HMAC-SHA256 (hex) of the key and the
/// value under a key of this install (the games sign-in's local data key). The login-time upkeep
/// raises server values from them, so a value edited by hand in the preference file, or copied from
/// another key or another install, reads as missing: the tag no longer matches.
class LocalBackup {
public:
    LocalBackup() = delete;

    /// Stores `value` under `key` with its tag.
    static void Write(const std::string& key, const std::string& value);
    /// Stores the number in its round-trip decimal form.
    static void WriteNumber(const std::string& key, double value);
    /// The value under `key` when its tag matches; empty for a missing key or a value whose tag does
    /// not match (ignored, and logged the first time per key in a run).
    static std::string Read(const std::string& key);
    /// Read as a decimal number; 0 when empty or unreadable.
    static double ReadDouble(const std::string& key);
    /// Read as a decimal 32-bit integer; 0 when empty or unreadable.
    static int ReadInt(const std::string& key);
    /// Read as a decimal 64-bit integer; nothing when empty or unreadable.
    static std::optional<std::int64_t> ReadInt64(const std::string& key);

    /// The backup key of a hero's level, "PC_{0}_Level" with the card index.
    static std::string PCLevelKey(int _cardindex);
    /// Backs up a hero's level (the hero screens, after a level-up).
    static void Write_PCLevel(int _cardindex, int _level);
};
