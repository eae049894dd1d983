#pragma once
// The local stand-in of advert network C.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/AdNetworkC.h"
#include "services/AdStandInCore.h"

namespace services {

class CallbackThread;

/// Network C on this machine: after initialize() each placement loads for AdTimings::loadSeconds and
/// reports ready (or an error, and tries again after retrySeconds); a shown advert starts, then
/// finishes as the script says (finished, skipped or failed) and the placement loads again.
/// Callbacks come on the worker thread unless set otherwise.
class AdNetworkCStandIn final : public AdNetworkC {
public:
    /// `now`: the world's monotonic clock at creation, in seconds.
    AdNetworkCStandIn(CallbackThread& worker, double now);

    void addListener(NetworkCListener& listener) override;
    void removeListener(NetworkCListener& listener) override;
    void initialize(const std::string& gameId, bool testMode = false) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override;

    /// Script switch: whether loads fill and how shows end.
    AdScript& script() { return core_->script(); }
    /// How long loads and adverts take.
    void setTimings(const AdTimings& timings) { core_->setTimings(timings); }
    /// The thread callbacks come on (the worker unless set).
    void setDelivery(CallbackDelivery delivery) { core_->setDelivery(delivery); }
    /// The placements the network serves ("rewardedVideo" unless set). Takes effect at initialize().
    void setPlacements(std::vector<std::string> placementIds);
    /// The identifier initialize() was given (empty before).
    std::string gameId() const;
    /// The test mode initialize() was given.
    bool testMode() const;

    /// Runs the events due at `now` (monotonic seconds). Main thread; called by Services each frame.
    void pump(double now) { core_->pump(now); }

private:
    enum class Placement { Loading, Ready, Showing, Waiting };
    struct Shared;

    void startLoad(const std::string& placementId);
    void finishLoad(const std::string& placementId);
    void finishShow(const std::string& placementId, ShowResult result);
    // Calls every listener that is still added when its turn comes.
    void notify(std::function<void(NetworkCListener&)> call);

    std::shared_ptr<AdStandInCore> core_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace services
