/*
 * Keeps an install's identity in a file of two hex lines, the id and then the secret.
 * loadOrCreate() returns what parse() accepts, moves a damaged file away, and otherwise draws
 * random values that createFile() puts in place under the final name. If another creator's file
 * got there first, a second round reads that one. deriveKey() works from the loaded secret alone
 * and caches its results in the object.
 */
#include "services/InstallSecret.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "services/SecureRandom.h"

namespace services {

namespace {

namespace fs = std::filesystem;

// Lengths in bytes; the file holds two hex characters for each, so 32 for the id and 64 for the
// secret.
constexpr std::size_t IdBytes = 16;
constexpr std::size_t SecretBytes = 32;

// Accepts lower case only; a file with 'A' to 'F' in it counts as damaged.
bool isHex(const std::string& text, std::size_t length)
{
    if (text.size() != length) {
        return false;
    }
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = c >= 'a' && c <= 'f';
        if (!digit && !letter) {
            return false;
        }
    }
    return true;
}

void setError(std::string* error, std::string text)
{
    if (error != nullptr) {
        *error = std::move(text);
    }
}


// Writes a private temporary file and links it into place, so the secret is never readable by others,
// a crash leaves no half file and two creators at once end with one identity. False and `exists` set
// when another creator won.
bool createFile(const fs::path& file, const std::string& content, bool& exists, std::string* error)
{
    exists = false;
    // The process id keeps processes apart and the counter keeps threads of one process apart: the
    // third call in process 812 writes ".new-812-2".
    static std::atomic<unsigned> counter{0};
    const fs::path temporary =
        file.string() + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    // O_EXCL fails on a name that is already taken, even by a symbolic link, so the secret goes
    // only into a file created here.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        setError(error, std::string("cannot create the sign-in identity file: ") + std::strerror(errno));
        return false;
    }
    // The content is flushed before the link gives it its final name; otherwise a power loss could
    // leave that name on an empty file.
    const bool written = engine::Files::writeAllToDescriptor(fd, content) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        setError(error, std::string("cannot write the sign-in identity file: ") + std::strerror(writeErrno));
        return false;
    }
    // link() fails when the name is taken, where rename() would replace the identity another
    // creator has just stored.
    const int linked = ::link(temporary.c_str(), file.c_str());
    // Saved before unlink() can overwrite errno, because EEXIST decides below whether the caller
    // tries again.
    const int linkErrno = errno;
    ::unlink(temporary.c_str());
    if (linked != 0) {
        exists = linkErrno == EEXIST;
        setError(error, std::string("cannot store the sign-in identity file: ") + std::strerror(linkErrno));
        return false;
    }
    // Flushes the directory so the new name survives a power loss as well. A failure here is
    // ignored, as the file is already in place.
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool setAside(const fs::path& file)
{
    // Takes the first free number: with ".damaged-1" present, the file becomes ".damaged-2". Once
    // 999 are taken it gives up, and loadOrCreate() then returns nothing and leaves the file where
    // it is.
    for (int n = 1; n < 1000; ++n) {
        const fs::path aside = file.string() + ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(aside, ec)) {
            continue;
        }
        fs::rename(file, aside, ec);
        return !ec;
    }
    return false;
}

}  // namespace

std::optional<InstallSecret> InstallSecret::parse(const std::string& text)
{
    const auto newline = text.find('\n');
    if (newline == std::string::npos) {
        return std::nullopt;
    }
    std::string id = text.substr(0, newline);
    std::string secret = text.substr(newline + 1);
    // One closing newline is optional; anything more fails the length check below.
    if (!secret.empty() && secret.back() == '\n') {
        secret.pop_back();
    }
    if (!isHex(id, IdBytes * 2) || !isHex(secret, SecretBytes * 2)) {
        return std::nullopt;
    }
    return InstallSecret(std::move(id), std::move(secret));
}

std::string InstallSecret::deriveKey(std::string_view purpose) const
{
    // The cache is filled from this const method without a lock, so calls on one object must not
    // overlap across threads.
    if (const auto known = derived_.find(purpose); known != derived_.end()) {
        return known->second;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
             reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size(), digest, &size) == nullptr) {
        // A failure is not cached, so the next call computes again.
        return {};
    }
    std::string key(reinterpret_cast<const char*>(digest), size);
    // Wipes the stack copy with a call the compiler may not drop, as it could a plain memset; the
    // cached and returned strings still hold the key.
    OPENSSL_cleanse(digest, sizeof digest);
    derived_.emplace(purpose, key);
    return key;
}

std::optional<InstallSecret> InstallSecret::loadOrCreate(const fs::path& folder, engine::Log& log, std::string* error)
{
    const fs::path file = folder / FileName;
    // Two rounds: the second reads the file another creator stored in the meantime.
    for (int round = 0; round < 2; ++round) {
        std::error_code ec;
        if (fs::exists(file, ec)) {
            const auto text = engine::Files::readAll(file);
            // A file that cannot be read is not treated as damaged: it stays in place, since
            // replacing it would turn the install into a new user.
            if (!text) {
                setError(error, "cannot read the sign-in identity file");
                return std::nullopt;
            }
            if (auto read = parse(*text)) {
                return read;
            }
            if (!setAside(file)) {
                setError(error, "cannot set aside the damaged sign-in identity file");
                return std::nullopt;
            }
            log.warning("GamesSignIn: the install identity file was damaged and has been replaced");
        }
        const auto id = SecureRandom::hex(IdBytes);
        const auto secret = SecureRandom::hex(SecretBytes);
        if (!id || !secret) {
            setError(error, "no random numbers for the sign-in identity");
            return std::nullopt;
        }
        // The error code is not looked at here; if the folder is missing, createFile() fails to
        // open its temporary file and reports that.
        fs::create_directories(folder, ec);
        bool exists = false;
        if (createFile(file, *id + "\n" + *secret + "\n", exists, error)) {
            return InstallSecret(*id, *secret);
        }
        // Only a lost race earns the second round. `error` then already holds a message, even if
        // that round succeeds, so callers must judge by the returned value.
        if (!exists) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace services
