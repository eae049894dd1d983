/*
 * Simulates a rewarded-video network whose videos share one timed-event core with it. The network
 * itself only counts initialisations and remembers the latest video; loading and playing are left
 * to the video and the core.
 */
#include "services/AdNetworkBStandIn.h"

#include "services/RewardedVideoBStandIn.h"

namespace services {

AdNetworkBStandIn::AdNetworkBStandIn(CallbackThread& worker, double now)
    : core_(std::make_shared<AdStandInCore>(worker, now))
{
}

void AdNetworkBStandIn::initialize()
{
    const std::lock_guard lock(mutex_);
    ++initializeCount_;
    core_->setInitialized(true);
}

std::shared_ptr<RewardedVideoB> AdNetworkBStandIn::createRewardedVideo(const std::string& placementId,
                                                                       RewardedVideoBListener& listener)
{
    auto video = std::make_shared<RewardedVideoBStandIn>(core_, placementId, listener);
    const std::lock_guard lock(mutex_);
    // A weak reference, so the caller's ownership alone decides how long the video lives;
    // newestVideo() gives null after its release.
    newest_ = video;
    return video;
}

int AdNetworkBStandIn::initializeCount() const
{
    const std::lock_guard lock(mutex_);
    return initializeCount_;
}

std::shared_ptr<RewardedVideoBStandIn> AdNetworkBStandIn::newestVideo() const
{
    const std::lock_guard lock(mutex_);
    return newest_.lock();
}

}  // namespace services
