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
    /// Writes every byte to an open file descriptor, retrying after interruptions; false on a write error.
    static bool writeAllToDescriptor(int fd, std::string_view bytes);
    static bool writeAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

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
