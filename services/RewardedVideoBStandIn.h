#pragma once
// The stand-in of network B's rewarded video.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/ListenerCalls.h"
#include "services/AdStandInCore.h"
#include "services/RewardedVideoB.h"
#include "services/RewardedVideoBListener.h"

namespace services {

/// A scripted network B video (see AdNetworkBStandIn).
class RewardedVideoBStandIn final : public RewardedVideoB, public std::enable_shared_from_this<RewardedVideoBStandIn> {
public:
    RewardedVideoBStandIn(std::shared_ptr<AdStandInCore> core, std::string placementId, RewardedVideoBListener& listener);

    const std::string& placementId() const override { return placementId_; }
    void load() override;
    void show() override;
    void dispose() override;

    /// The player clicks the video while it plays (did click). Returns false when it is not playing.
    bool click();
    /// True once disposed.
    bool disposed() const;

private:
    enum class State { Idle, Loading, Loaded, Showing };

    void finishLoad();
    void finishShow(AdOutcome outcome);
    // Delivers `call` to the listener unless the video was disposed by then.
    void notify(std::function<void(RewardedVideoBListener&)> call);

    const std::shared_ptr<AdStandInCore> core_;
    const std::string placementId_;
    mutable std::mutex mutex_;
    engine::ListenerCalls calls_;
    RewardedVideoBListener* listener_ = nullptr;
    State state_ = State::Idle;
};

}  // namespace services
