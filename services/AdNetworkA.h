#pragma once
// Rewarded-advert network A: initialised with an application identifier, one advert object per
// advert unit.

#include <functional>
#include <memory>
#include <string>

#include "services/RewardedAdA.h"

namespace services {

/// Network A as the game uses it.
class AdNetworkA {
public:
    virtual ~AdNetworkA() = default;

    /// Starts the network with its application identifier; `done` (optional) runs once it is
    /// ready, on any thread. Adverts may load at once; an advert loaded before this call fails to load.
    virtual void initialize(const std::string& appId, std::function<void()> done = {}) = 0;
    /// A new rewarded advert for the advert unit, not yet loaded.
    virtual std::shared_ptr<RewardedAdA> createRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace services
