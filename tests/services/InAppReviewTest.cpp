#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/InAppReviewStandIn.h"
#include "tests/services/ServicesFixture.h"

namespace {

// The store's review flow as a routine: request, then launch unless the request failed.
class Rater : public engine::Component {
public:
    // Empty while the routine is still running; each way out of the routine sets it, so the tests
    // use it as their finished flag.
    std::string outcome;

    engine::Routine requireRate()
    {
        auto& review = services::Services::current().review();
        const auto request = review.requestReviewFlow();
        co_await engine::WaitAsync{request};
        if (!request->error().empty()) {
            outcome = "request failed: " + request->error();
            co_return;
        }
        // The info is dereferenced only after the error check above has ruled out a failed
        // request.
        const auto launch = review.launchReviewFlow(*request->info());
        co_await engine::WaitAsync{launch};
        outcome = launch->error().empty() ? "shown" : "launch failed: " + launch->error();
    }
};

class InAppReviewTest : public services::testing::ServicesFixture {
protected:
    std::string rate()
    {
        // Each call adds a new component, so the outcome starts empty and a second call in the
        // same test can't pick up the first result.
        auto& rater = world().createObject("Rater").addComponent<Rater>();
        rater.startRoutine(rater.requireRate());
        stepUntil([&] { return !rater.outcome.empty(); });
        return rater.outcome;
    }
};

TEST_F(InAppReviewTest, RequestThenLaunchAcrossFrames)
{
    auto& rater = world().createObject("Rater").addComponent<Rater>();
    rater.startRoutine(rater.requireRate());
    // Request and launch together take 1.5 s: at 1.4 s the launch is still open, and 0.2 s more
    // brings the total to 1.6 s.
    stepSeconds(1.4);
    EXPECT_TRUE(rater.outcome.empty()) << "request 0.5 s, launch 1 s";
    stepSeconds(0.2);
    EXPECT_EQ(rater.outcome, "shown");
    EXPECT_EQ(hub().reviewStandIn().shownCount(), 1);
}

TEST_F(InAppReviewTest, ErrorsEndTheFlowWithoutShowing)
{
    hub().reviewStandIn().setRequestError("Review unavailable");
    EXPECT_EQ(rate(), "request failed: Review unavailable");
    // The request error has to be cleared first, or the flow would end there again and never reach
    // the launch error.
    hub().reviewStandIn().setRequestError(std::nullopt);
    hub().reviewStandIn().setLaunchError("Play store missing");
    EXPECT_EQ(rate(), "launch failed: Play store missing");
    EXPECT_EQ(hub().reviewStandIn().shownCount(), 0);
}

TEST_F(InAppReviewTest, InfoIsGoodForOneLaunch)
{
    auto request = hub().review().requestReviewFlow();
    stepUntil([&] { return request->isDone(); });
    ASSERT_TRUE(request->info());
    auto first = hub().review().launchReviewFlow(*request->info());
    // Both launches start from the same info before any frame is stepped. The second still
    // finishes, but with an error, and it adds nothing to the shown count.
    auto second = hub().review().launchReviewFlow(*request->info());
    stepUntil([&] { return first->isDone() && second->isDone(); });
    EXPECT_TRUE(first->error().empty());
    EXPECT_FALSE(second->error().empty());
    EXPECT_EQ(hub().reviewStandIn().shownCount(), 1);
}

}  // namespace
