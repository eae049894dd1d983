#pragma once
// The local stand-in of the in-app review.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "services/DelayedCalls.h"
#include "services/InAppReview.h"

namespace engine {
class World;
}

namespace services {

/// Requests finish after 0.5 s with a new info, launches after 1 s; an info is good for one launch.
class InAppReviewStandIn final : public InAppReview {
public:
    explicit InAppReviewStandIn(engine::World& world);

    std::shared_ptr<ReviewOperation> requestReviewFlow() override;
    std::shared_ptr<ReviewOperation> launchReviewFlow(const ReviewInfo& info) override;

    /// Fault switch: while set, requests fail with this error.
    void setRequestError(std::optional<std::string> error) { requestError_ = std::move(error); }
    /// Fault switch: while set, launches fail with this error.
    void setLaunchError(std::optional<std::string> error) { launchError_ = std::move(error); }
    /// Seconds a request and a launch take. [Limit: >= 0]
    void setDelays(double requestSeconds, double launchSeconds);
    /// Number of review flows shown to the player.
    int shownCount() const { return shown_; }

    /// Finishes what is due at `now` (monotonic seconds). Called by Services each frame.
    void pump(double now) { calls_.pump(now); }

private:
    DelayedCalls calls_;
    std::optional<std::string> requestError_;
    std::optional<std::string> launchError_;
    std::set<std::uint64_t> issued_;
    std::uint64_t nextId_ = 1;
    double requestSeconds_ = 0.5;
    double launchSeconds_ = 1.0;
    int shown_ = 0;
};

}  // namespace services
