#pragma once
// Rewarded-advert network C: initialised with a game identifier, placements that load by themselves.

#include <string>

#include "services/NetworkCListener.h"

namespace services {

/// Network C as the game uses it.
class AdNetworkC {
public:
    virtual ~AdNetworkC() = default;

    /// Adds a listener (once). [Limit: it must stay alive until removed]
    virtual void addListener(NetworkCListener& listener) = 0;
    /// Removes a listener; no callback to it starts after this returns.
    virtual void removeListener(NetworkCListener& listener) = 0;
    /// Starts the network; its placements then load by themselves and report ready. Later calls do nothing.
    virtual void initialize(const std::string& gameId, bool testMode = false) = 0;
    /// True while the placement has an advert ready to show.
    virtual bool isReady(const std::string& placementId) const = 0;
    /// Shows the placement's advert: did start, then did finish with its result; a placement that is
    /// not ready reports an error and finishes as failed.
    virtual void show(const std::string& placementId) = 0;
};

}  // namespace services
