#pragma once
// Rewarded-advert network B: initialised once, one video object per placement.

#include <memory>
#include <string>

#include "services/RewardedVideoB.h"
#include "services/RewardedVideoBListener.h"

namespace services {

/// Network B as the game uses it.
class AdNetworkB {
public:
    virtual ~AdNetworkB() = default;

    /// Starts the network; later calls do nothing.
    virtual void initialize() = 0;
    /// A new rewarded video for the placement, not yet loaded, calling back `listener`.
    /// [Limit: the listener must stay alive until the video is disposed or released]
    virtual std::shared_ptr<RewardedVideoB> createRewardedVideo(const std::string& placementId,
                                                               RewardedVideoBListener& listener) = 0;
};

}  // namespace services
