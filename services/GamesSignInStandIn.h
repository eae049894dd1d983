#pragma once
// The local stand-in of the games sign-in: the user is this install, identified by a random secret
// kept in the user's data folder.

#include <optional>
#include <string>

#include "services/DelayedCalls.h"
#include "services/GamesSignIn.h"
#include "services/InstallSecret.h"

namespace engine {
class World;
}

namespace services {

/// Authenticates the install after a short delay. The identity is created once, on the first
/// authentication, in the world's data folder (InstallSecret); removing that file makes a new user.
/// The server auth code is "<install id>.<secret>" (the back-end keeps only a salted hash of it).
class GamesSignInStandIn final : public GamesSignIn {
public:
    explicit GamesSignInStandIn(engine::World& world);

    void initialize(const GamesSignInConfig& config) override;
    void setDebugLog(bool on) override { debugLog_ = on; }
    void activate() override { activated_ = true; }
    void authenticate(AuthenticateDone done) override;
    bool isAuthenticated() const override { return identity_.has_value(); }
    std::string userId() const override;
    std::string serverAuthCode() const override;
    /// Derived from the install secret (InstallSecret::deriveKey); before the first authentication
    /// the identity is read (or created) for it, as the authentication will.
    std::string localDataKey(std::string_view purpose) const override;

    /// Fault switch: while set, authentication fails with this message.
    void setFailure(std::optional<std::string> message) { failure_ = std::move(message); }
    /// Seconds from authenticate() to its answer (0.2 unless set). [Limit: >= 0]
    void setDelay(double seconds) { delaySeconds_ = seconds; }
    /// The configuration given to initialize(), if any.
    const std::optional<GamesSignInConfig>& config() const { return config_; }
    /// True once activate() was called.
    bool activated() const { return activated_; }

    /// Runs the answers due at `now` (monotonic seconds). Called by Services each frame.
    void pump(double now) { calls_.pump(now); }

private:
    void finishAuthenticate(const AuthenticateDone& done);
    void debug(const std::string& text) const;

    engine::World& world_;
    DelayedCalls calls_;
    std::optional<GamesSignInConfig> config_;
    std::optional<InstallSecret> identity_;
    // The identity read for local data keys before an authentication has read it.
    mutable std::optional<InstallSecret> keyIdentity_;
    std::optional<std::string> failure_;
    double delaySeconds_ = 0.2;
    bool debugLog_ = false;
    bool activated_ = false;
};

}  // namespace services
