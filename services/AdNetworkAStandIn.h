#pragma once
// The local stand-in of advert network A.

#include <memory>
#include <mutex>
#include <string>

#include "services/AdNetworkA.h"
#include "services/AdStandInCore.h"

namespace services {

class CallbackThread;

/// Network A on this machine: adverts load after AdTimings::loadSeconds and play for a few seconds;
/// the script decides whether a load fills and how a show ends (watched: reward then closed;
/// skipped: closed; failed: failed to show). Events come on the worker thread unless set otherwise.
class AdNetworkAStandIn final : public AdNetworkA {
public:
    /// `now`: the world's monotonic clock at creation, in seconds.
    AdNetworkAStandIn(CallbackThread& worker, double now);

    void initialize(const std::string& appId, std::function<void()> done = {}) override;
    std::shared_ptr<RewardedAdA> createRewardedAd(const std::string& adUnitId) override;

    /// Script switch: whether loads fill and how shows end.
    AdScript& script() { return core_->script(); }
    /// How long loads and adverts take.
    void setTimings(const AdTimings& timings) { core_->setTimings(timings); }
    /// The thread callbacks come on (the worker unless set).
    void setDelivery(CallbackDelivery delivery) { core_->setDelivery(delivery); }
    /// The reward a watched advert reports ("Reward" x 1 unless set).
    void setReward(const AdReward& reward);
    /// The identifier initialize() was given (empty before).
    std::string appId() const;
    /// Number of adverts created so far.
    int createdCount() const;

    /// Runs the events due at `now` (monotonic seconds). Main thread; called by Services each frame.
    void pump(double now) { core_->pump(now); }

private:
    std::shared_ptr<AdStandInCore> core_;
    mutable std::mutex mutex_;
    std::string appId_;
    AdReward reward_{"Reward", 1.0};
    int created_ = 0;
};

}  // namespace services
