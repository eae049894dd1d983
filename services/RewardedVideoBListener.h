#pragma once
// The callbacks of network B's rewarded video.

#include "services/AdTypes.h"

namespace services {

/// Receives the callbacks of one network B rewarded video; calls may come on any thread.
/// Every callback does nothing unless overridden.
class RewardedVideoBListener {
public:
    virtual ~RewardedVideoBListener() = default;

    /// A video has loaded.
    virtual void onRewardedVideoDidLoad() {}
    /// No video could be loaded.
    virtual void onRewardedVideoDidFailWithError(const AdError& error) { static_cast<void>(error); }
    /// The video has started and its impression is counted.
    virtual void onRewardedVideoWillLogImpression() {}
    /// The player has clicked the video.
    virtual void onRewardedVideoDidClick() {}
    /// The video was watched to its end (the reward).
    virtual void onRewardedVideoDidSucceed() {}
    /// The video could not be shown.
    virtual void onRewardedVideoDidFail(const AdError& error) { static_cast<void>(error); }
    /// The video has closed, watched or not.
    virtual void onRewardedVideoDidClose() {}
    /// The video's screen has been torn down (after it closed).
    virtual void onRewardedVideoActivityDestroyed() {}
};

}  // namespace services
