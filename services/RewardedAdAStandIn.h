#pragma once
// The stand-in of network A's rewarded advert: loads after a delay and plays a scripted advert.

#include <memory>
#include <mutex>
#include <string>

#include "services/AdStandInCore.h"
#include "services/RewardedAdA.h"

namespace services {

/// A scripted network A advert (see AdNetworkAStandIn).
class RewardedAdAStandIn final : public RewardedAdA, public std::enable_shared_from_this<RewardedAdAStandIn> {
public:
    RewardedAdAStandIn(std::shared_ptr<AdStandInCore> core, std::string adUnitId, AdReward reward);

    const std::string& adUnitId() const override { return adUnitId_; }
    void load() override;
    bool isLoaded() const override;
    void show() override;

private:
    enum class State { Idle, Loading, Loaded, Showing };

    void finishLoad();
    void finishShow(AdOutcome outcome);

    const std::shared_ptr<AdStandInCore> core_;
    const std::string adUnitId_;
    const AdReward reward_;
    mutable std::mutex mutex_;
    State state_ = State::Idle;
};

}  // namespace services
