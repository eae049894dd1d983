#pragma once
// The random secret that identifies this install to the games sign-in stand-in.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace services {

/// An install's identity: a public identifier and a secret, both random, kept in one file of the
/// user's data folder (owner-only permissions). Created once; never logged.
class InstallSecret {
public:
    /// The file's name inside the data folder.
    static constexpr const char* FileName = "games_signin_secret";

    /// Reads the install's identity from `folder`, creating it when the file is missing. A damaged
    /// file is set aside as "<name>.damaged-<n>" and replaced, with a warning in `log`. Nothing when
    /// no identity can be read or stored; `error` (when given) then says why, without the secret.
    static std::optional<InstallSecret> loadOrCreate(const std::filesystem::path& folder, engine::Log& log,
                                                     std::string* error = nullptr);

    /// The public identifier (32 hex characters).
    const std::string& installId() const { return installId_; }
    /// The secret (64 hex characters). Never write it to a log or a screen.
    const std::string& secret() const { return secret_; }
    /// A key of 32 bytes for `purpose`, derived from the secret (HMAC-SHA256 under the secret of
    /// the purpose text): the same on every run of this install, another for every purpose, and no
    /// way back to the secret. Never write it to a log or a screen. Empty only when the hash fails.
    std::string deriveKey(std::string_view purpose) const;

private:
    InstallSecret(std::string installId, std::string secret)
        : installId_(std::move(installId)), secret_(std::move(secret))
    {
    }
    static std::optional<InstallSecret> parse(const std::string& text);

    std::string installId_;
    std::string secret_;
    // Keys already derived, by purpose: the account backups ask for theirs at every write.
    mutable std::map<std::string, std::string, std::less<>> derived_;
};

}  // namespace services
