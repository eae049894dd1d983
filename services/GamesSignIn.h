#pragma once
// The platform's games sign-in: authenticates the local user and hands out the server auth code
// that the back-end log-in takes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

/// How the sign-in is set up before use.
struct GamesSignInConfig {
    /// Ask for a server auth code with the sign-in.
    bool requestServerAuthCode = false;
    /// Force a new auth code even when one was given before.
    bool forceRefresh = false;
    /// Extra scopes asked for ("profile", ...).
    std::vector<std::string> scopes;
};

/// The games sign-in as the game uses it. Main thread; answers come in a later frame.
class GamesSignIn {
public:
    using AuthenticateDone = std::function<void(bool success, const std::string& message)>;

    virtual ~GamesSignIn() = default;

    /// Sets the sign-in up; needed before authenticate().
    virtual void initialize(const GamesSignInConfig& config) = 0;
    /// Turns the sign-in's own diagnostic log lines on or off (they never hold secrets).
    virtual void setDebugLog(bool on) = 0;
    /// Makes this sign-in the game's social platform.
    virtual void activate() = 0;
    /// Authenticates the local user; `done` gets success, or false and a message for the player.
    virtual void authenticate(AuthenticateDone done) = 0;
    /// True after a successful authentication.
    virtual bool isAuthenticated() const = 0;
    /// The local user's identifier; empty before authentication.
    virtual std::string userId() const = 0;
    /// The code the back-end log-in takes; empty before authentication or when none was asked for.
    /// A credential: never log or show it.
    virtual std::string serverAuthCode() const = 0;
    /// A key of this install for tagging data the game keeps on the device (32 bytes), one per
    /// `purpose`, the same on every run; empty when the install has no identity to derive it from.
    /// Also before authentication. A secret: never log, show or store it.
    virtual std::string localDataKey(std::string_view purpose) const = 0;
};

}  // namespace services
