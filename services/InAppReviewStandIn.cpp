/*
 * Hands out review infos and redeems each once. Both methods return their operation at once and
 * queue a call that completes it in a later pump, where the error switches are read. issued_ links
 * the two steps: it holds the ids given out and not yet launched.
 */
#include "services/InAppReviewStandIn.h"

#include "engine/core/World.h"

namespace services {

InAppReviewStandIn::InAppReviewStandIn(engine::World& world) : calls_(world.clock().monotonicSeconds())
{
}

std::shared_ptr<ReviewOperation> InAppReviewStandIn::requestReviewFlow()
{
    auto operation = std::make_shared<ReviewOperation>();
    // The queued call shares ownership of the operation, so it can still be completed if the
    // caller has let go of it.
    calls_.after(requestSeconds_, [this, operation] {
        if (requestError_) {
            operation->fail(*requestError_);
            return;
        }
        const ReviewInfo info{nextId_++};
        issued_.insert(info.id);
        operation->succeed(info);
    });
    return operation;
}

std::shared_ptr<ReviewOperation> InAppReviewStandIn::launchReviewFlow(const ReviewInfo& info)
{
    auto operation = std::make_shared<ReviewOperation>();
    calls_.after(launchSeconds_, [this, operation, info] {
        // Tested before the id is erased: a launch failed by this switch does not spend the info,
        // which can be launched again.
        if (launchError_) {
            operation->fail(*launchError_);
            return;
        }
        // An info is spent by its launch, as the store's is.
        if (issued_.erase(info.id) == 0) {
            operation->fail("Invalid review info");
            return;
        }
        ++shown_;
        operation->succeed();
    });
    return operation;
}

void InAppReviewStandIn::setDelays(double requestSeconds, double launchSeconds)
{
    requestSeconds_ = requestSeconds;
    launchSeconds_ = launchSeconds;
}

}  // namespace services
