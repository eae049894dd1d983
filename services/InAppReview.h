#pragma once
// The store's in-app review prompt.

#include <memory>

#include "services/ReviewOperation.h"

namespace services {

/// The in-app review as the game uses it: request the flow, then launch it with the received info.
/// Main thread; both steps finish in a later frame.
class InAppReview {
public:
    virtual ~InAppReview() = default;

    /// Asks the store for a review flow; finishes with its info, or an error.
    virtual std::shared_ptr<ReviewOperation> requestReviewFlow() = 0;
    /// Shows the review flow of `info`; finishes when the player has left it (or with an error).
    virtual std::shared_ptr<ReviewOperation> launchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace services
