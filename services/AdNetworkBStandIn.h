#pragma once
// The local stand-in of advert network B.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/AdNetworkB.h"
#include "services/AdStandInCore.h"

namespace services {

class CallbackThread;
class RewardedVideoBStandIn;

/// Network B on this machine: videos load after AdTimings::loadSeconds and play for a few seconds;
/// the script decides whether a load fills and how a show ends (watched: did succeed, did close,
/// activity destroyed; skipped: did close, activity destroyed; failed: did fail). Callbacks come on
/// the worker thread unless set otherwise.
class AdNetworkBStandIn final : public AdNetworkB {
public:
    /// `now`: the world's monotonic clock at creation, in seconds.
    AdNetworkBStandIn(CallbackThread& worker, double now);

    void initialize() override;
    std::shared_ptr<RewardedVideoB> createRewardedVideo(const std::string& placementId,
                                                       RewardedVideoBListener& listener) override;

    /// Script switch: whether loads fill and how shows end.
    AdScript& script() { return core_->script(); }
    /// How long loads and adverts take.
    void setTimings(const AdTimings& timings) { core_->setTimings(timings); }
    /// The thread callbacks come on (the worker unless set).
    void setDelivery(CallbackDelivery delivery) { core_->setDelivery(delivery); }
    /// Number of initialize() calls so far.
    int initializeCount() const;
    /// The newest video that is still alive, or null (to click it in tests).
    std::shared_ptr<RewardedVideoBStandIn> newestVideo() const;

    /// Runs the events due at `now` (monotonic seconds). Main thread; called by Services each frame.
    void pump(double now) { core_->pump(now); }

private:
    std::shared_ptr<AdStandInCore> core_;
    mutable std::mutex mutex_;
    int initializeCount_ = 0;
    std::weak_ptr<RewardedVideoBStandIn> newest_;
};

}  // namespace services
