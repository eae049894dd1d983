#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// File helpers shared by the stores that keep data on disk.
class Files {
public:
    /// Replaces `file` with `bytes` so that a crash leaves either the old or the new content:
    /// writes a temporary file in the same folder, flushes it to disk and renames it over `file`.
    /// Creates missing parent folders. On failure returns false, leaves `file` as it was and puts
    /// a readable reason into `error` (when given).
    static bool writeAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

    /// What a replace of a file survives.
    enum class Durability {
        Flushed,     ///< a power cut too: the bytes reach the disk before the switch (milliseconds)
        ProcessSafe, ///< a killed process only: the kernel keeps what was written (tens of microseconds)
    };
    /// Replaces `file` with `bytes` like writeAtomic, but through one kept spare file "<name>.spare" in the
    /// same folder: the spare is overwritten and swapped with `file` in one step, so a crash leaves the old
    /// or the new content whole and no file is made or removed per call (the spare then holds the previous
    /// content). One writer per file at a time. Where the file system cannot swap, the spare is renamed over.
    static bool replaceThroughSpare(const std::filesystem::path& file, std::string_view bytes, Durability durability,
                                    std::string* error = nullptr);

    /// Writes every byte to an open file descriptor, retrying after interruptions; false on a write error.
    static bool writeAllToDescriptor(int fd, std::string_view bytes);

    /// The whole content of the regular file `file`, or nothing when it is missing or unreadable.
    static std::optional<std::string> readAll(const std::filesystem::path& file);

    /// The folder for the user's data: $GAME_DATA_DIR when set, else $XDG_DATA_HOME/<identifier>
    /// (an absolute one), else $HOME/.local/share/<identifier>. The folder is not created.
    static std::filesystem::path defaultDataFolder(std::string_view identifier);

    /// Whether `candidate` names `root` itself or something inside it once ".." and symbolic
    /// links are resolved (parts that do not exist yet are taken as written). A relative
    /// candidate is taken relative to `root`. False when either path cannot be resolved.
    static bool isInside(const std::filesystem::path& root, const std::filesystem::path& candidate);
};

} // namespace engine
