/*
 * Simulates a rewarded-advert network on a timed-event core that it shares with the adverts it
 * creates. Events are queued on the core and come due through pump(); the mutex guards this
 * object's own fields.
 */
#include "services/AdNetworkAStandIn.h"

#include "services/RewardedAdAStandIn.h"

namespace services {

AdNetworkAStandIn::AdNetworkAStandIn(CallbackThread& worker, double now)
    : core_(std::make_shared<AdStandInCore>(worker, now))
{
}

void AdNetworkAStandIn::initialize(const std::string& appId, std::function<void()> done)
{
    {
        const std::lock_guard lock(mutex_);
        appId_ = appId;
    }
    core_->setInitialized(true);
    if (!done) {
        return;
    }
    // Held weakly, so the queued call does not keep the core alive.
    const std::weak_ptr<AdStandInCore> core = core_;
    core_->calls().after(0.0, [core, done = std::move(done)] {
        if (const auto alive = core.lock()) {
            alive->deliver(done);
        }
    });
}

std::shared_ptr<RewardedAdA> AdNetworkAStandIn::createRewardedAd(const std::string& adUnitId)
{
    AdReward reward;
    {
        const std::lock_guard lock(mutex_);
        ++created_;
        // Copied at creation, so a later setReward() affects only adverts created after it.
        reward = reward_;
    }
    return std::make_shared<RewardedAdAStandIn>(core_, adUnitId, reward);
}

void AdNetworkAStandIn::setReward(const AdReward& reward)
{
    const std::lock_guard lock(mutex_);
    reward_ = reward;
}

std::string AdNetworkAStandIn::appId() const
{
    const std::lock_guard lock(mutex_);
    return appId_;
}

int AdNetworkAStandIn::createdCount() const
{
    const std::lock_guard lock(mutex_);
    return created_;
}

}  // namespace services
