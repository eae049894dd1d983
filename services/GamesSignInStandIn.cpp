/*
 * Answers a sign-in from the install's stored identity. authenticate() queues
 * finishAuthenticate(), which a later pump() runs to load the identity and report the result; the
 * user id and auth code depend on that identity being held. Configuration and failure switch are
 * read when the answer falls due, so changes made during the wait still count.
 */
#include "services/GamesSignInStandIn.h"

#include "engine/core/World.h"

namespace services {

// The call list starts at the world's current time; from 0, a delay asked for before the first
// pump would already have run out at that pump.
GamesSignInStandIn::GamesSignInStandIn(engine::World& world)
    : world_(world), calls_(world.clock().monotonicSeconds())
{
}

void GamesSignInStandIn::initialize(const GamesSignInConfig& config)
{
    config_ = config;
    debug("GamesSignIn: configured");
}

void GamesSignInStandIn::authenticate(AuthenticateDone done)
{
    debug("GamesSignIn: authenticating");
    calls_.after(delaySeconds_, [this, done = std::move(done)] { finishAuthenticate(done); });
}

std::string GamesSignInStandIn::userId() const
{
    return identity_ ? "local_" + identity_->installId() : std::string();
}

std::string GamesSignInStandIn::serverAuthCode() const
{
    if (!identity_ || !config_ || !config_->requestServerAuthCode) {
        return {};
    }
    return identity_->installId() + "." + identity_->secret();
}

std::string GamesSignInStandIn::localDataKey(std::string_view purpose) const
{
    if (identity_) {
        return identity_->deriveKey(purpose);
    }
    // Kept apart from identity_, so asking for a key does not make isAuthenticated() true. After a
    // failed load it stays empty and the next call tries again.
    if (!keyIdentity_) {
        keyIdentity_ = InstallSecret::loadOrCreate(world_.dataFolder(), world_.log());
    }
    return keyIdentity_ ? keyIdentity_->deriveKey(purpose) : std::string();
}

void GamesSignInStandIn::finishAuthenticate(const AuthenticateDone& done)
{
    std::string message;
    bool success = false;
    // Dropped first, so a repeated sign-in that fails leaves the user signed out instead of
    // keeping the earlier identity.
    identity_.reset();
    if (!config_) {
        message = "The games sign-in is not configured";
    } else if (failure_) {
        message = *failure_;
    } else {
        std::string error;
        identity_ = InstallSecret::loadOrCreate(world_.dataFolder(), world_.log(), &error);
        success = identity_.has_value();
        if (!success) {
            message = "Sign-in failed: " + error;
        }
    }
    debug(success ? "GamesSignIn: authenticated" : "GamesSignIn: authentication failed");
    if (done) {
        done(success, message);
    }
}

void GamesSignInStandIn::debug(const std::string& text) const
{
    if (debugLog_) {
        world_.log().info(text);
    }
}

}  // namespace services
