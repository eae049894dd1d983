/*
 * Reads and replaces whole files on Linux, picks the folder for user data and tests whether a path
 * stays under a root. Both ways of replacing a file first write the bytes to a second file in the
 * same folder and then switch names, so the target is not touched until its replacement is
 * complete. writeAtomic makes a fresh temporary file for this, while replaceThroughSpare keeps one
 * file and exchanges it with the target. Failures come back as false or an empty optional, and the
 * replacing functions can also give a reason.
 */
#include "engine/core/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string describe(const std::string& what, const fs::path& path, int code) {
    return what + " " + path.string() + ": " + std::strerror(code);
}

void setError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}


// The folder `file` goes into, created when missing; false (with a reason) when there is none.
bool makeFolderOf(const fs::path& file, fs::path& folder, std::string* error)
{
    // "saves/" and an empty path have no last part, so there would be no file to create in the
    // folder.
    if (file.filename().empty()) {
        setError(error, "no file name in " + file.string());
        return false;
    }
    // A bare "a.json" has an empty parent, which could not be opened as a folder later, so "."
    // stands in for it.
    folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        setError(error, "cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    return true;
}

// Makes the rename itself durable; a failure here does not undo the new content.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

std::string environment(const char* name) {
    const char* const value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

fs::path withoutTrailingSeparator(const fs::path& path) {
    fs::path result;
    for (const fs::path& part : path) {
        // "/data/" iterates as "/", "data" and an empty part; dropping the empty one makes it
        // equal to "/data" in isInside.
        if (!part.empty()) {
            result /= part;
        }
    }
    return result;
}

} // namespace

bool Files::writeAtomic(const fs::path& file, std::string_view bytes, std::string* error) {
    fs::path folder;
    if (!makeFolderOf(file, folder, error)) {
        return false;
    }

    // A unique name per process and call, so that writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path temporary;
    int fd = -1;
    // O_EXCL refuses a name that exists, such as one left behind by an earlier process with the
    // same id. A retry then takes the next counter value; an error other than EEXIST ends the
    // loop, since a new name would not cure it.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / (file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter.fetch_add(1)));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        setError(error, describe("cannot create", temporary, errno));
        return false;
    }

    // The flush has to come before the rename, or a power cut could leave the final name on
    // content that never reached the disk.
    if (!writeAllToDescriptor(fd, bytes) || ::fsync(fd) != 0) {
        // Saved at once, because close and unlink may overwrite errno.
        const int code = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        setError(error, describe("cannot write", temporary, code));
        return false;
    }
    // close can still report a write error, so the rename waits for its success.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        setError(error, describe("cannot write", temporary, code));
        return false;
    }
    // The temporary file is in the target's folder because rename replaces a file in one step only
    // within one file system.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        setError(error, describe("cannot replace", file, code));
        return false;
    }
    syncFolder(folder);
    return true;
}

bool Files::replaceThroughSpare(const fs::path& file, std::string_view bytes, Durability durability,
                                std::string* error)
{
    if (file.filename().empty()) {
        setError(error, "no file name in " + file.string());
        return false;
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const fs::path spare = folder / (file.filename().string() + ".spare");
    // Overwritten in place and cut to length: truncating to nothing first would make the file system
    // write it out on close, which is the cost this path avoids.
    constexpr int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    // With O_NOFOLLOW this fails when the spare is a symbolic link, so the bytes cannot land in
    // the file it points to.
    int fd = ::open(spare.c_str(), flags, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The folder is made only when missing, so a save in place costs no look-ups of it.
        fs::path made;
        if (!makeFolderOf(file, made, error)) {
            return false;
        }
        fd = ::open(spare.c_str(), flags, 0644);
    }
    if (fd < 0) {
        setError(error, describe("cannot open", spare, errno));
        return false;
    }
    // The spare is mostly no longer than the new bytes, and then the write alone gives it their length.
    struct stat info {};
    // The write starts at offset 0 over the older content: with 100 old and 80 new bytes the size
    // stays 100, and ftruncate cuts the 20 stale ones. The chain stops at its first failing step,
    // so errno belongs to that step.
    const bool written = writeAllToDescriptor(fd, bytes) && ::fstat(fd, &info) == 0 &&
                         (info.st_size == static_cast<off_t>(bytes.size()) ||
                          ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0) &&
                         (durability != Durability::Flushed || ::fsync(fd) == 0);
    const int writeCode = errno;
    // close comes first in the condition so that the descriptor is released even after a failed
    // write; its own errno counts only when the earlier steps succeeded.
    if (::close(fd) != 0 || !written) {
        setError(error, describe("cannot write", spare, written ? errno : writeCode));
        return false;
    }
    if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) != 0) {
        // No file to swap with yet, or a file system that cannot swap: the whole spare takes its place.
        const int code = errno;
        if (code != ENOENT && code != EINVAL && code != ENOSYS && code != EOPNOTSUPP) {
            setError(error, describe("cannot replace", file, code));
            return false;
        }
        if (::rename(spare.c_str(), file.c_str()) != 0) {
            setError(error, describe("cannot replace", file, errno));
            return false;
        }
    }
    // The exchange changes the folder's entries, so surviving a power cut takes this flush as well
    // as the one of the bytes.
    if (durability == Durability::Flushed) {
        syncFolder(folder);
    }
    return true;
}

std::optional<std::string> Files::readAll(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // Opening a folder for reading succeeds, so the file type has to be checked separately.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        // Reads until the end is reported instead of relying on the size from fstat, so a file
        // that grows meanwhile is still read to its end.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

fs::path Files::defaultDataFolder(std::string_view identifier) {
    const std::string gameData = environment("GAME_DATA_DIR");
    if (!gameData.empty()) {
        // Used as it stands: unlike the other choices, the identifier is not appended.
        return fs::path(gameData);
    }
    const std::string xdgData = environment("XDG_DATA_HOME");
    // Relative values are invalid by the convention and are ignored.
    if (!xdgData.empty() && fs::path(xdgData).is_absolute()) {
        return fs::path(xdgData) / identifier;
    }
    std::string home = environment("HOME");
    if (home.empty()) {
        passwd entry {};
        passwd* user = nullptr;
        char buffer[4096];
        // getpwuid_r returns 0 with a null user when there is no entry. pw_dir points into buffer,
        // so the text is copied into home while buffer still exists.
        if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &user) == 0 && user != nullptr &&
            user->pw_dir != nullptr) {
            home = user->pw_dir;
        }
    }
    const fs::path base = home.empty() ? fs::path(".") : fs::path(home);
    return base / ".local" / "share" / identifier;
}

bool Files::writeAllToDescriptor(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked: if it takes 4 of 10, the next round starts at
        // offset 4 and asks for 6.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool Files::isInside(const fs::path& root, const fs::path& candidate) {
    std::error_code ec;
    const fs::path absoluteRoot = fs::absolute(root, ec);
    if (ec) {
        return false;
    }
    // The root is resolved the same way as the candidate; otherwise a symbolic link in the root
    // would make its own contents look outside.
    const fs::path resolvedRoot = withoutTrailingSeparator(fs::weakly_canonical(absoluteRoot, ec));
    if (ec) {
        return false;
    }
    // root / candidate is candidate itself when the candidate is absolute.
    const fs::path resolved = withoutTrailingSeparator(fs::weakly_canonical(absoluteRoot / candidate, ec));
    if (ec) {
        return false;
    }
    // Compared part by part, not as text: "/database/x" begins with the text "/data" but differs
    // from it in the second part. A candidate with fewer parts than the root runs out first and
    // counts as outside.
    auto part = resolved.begin();
    for (const fs::path& rootPart : resolvedRoot) {
        if (part == resolved.end() || *part != rootPart) {
            return false;
        }
        ++part;
    }
    return true;
}

} // namespace engine
