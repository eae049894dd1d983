#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/CallbackThread.h"
#include "services/DelayedCalls.h"
#include "services/NetworkReachabilityStandIn.h"
#include "services/AnalyticsStandIn.h"
#include "tests/services/ServicesFixture.h"

namespace {

using services::Reachability;

class ServicesTest : public services::testing::ServicesFixture {};

TEST_F(ServicesTest, ReachabilityFollowsTheBackEndProbeUnlessForced)
{
    auto& standIn = hub().reachabilityStandIn();
    EXPECT_EQ(hub().reachability().reachability(), Reachability::Reachable) << "no probe: embedded back-end";
    bool transportUp = false;
    // The probe reads the flag by reference, and the changed answer below shows that it is asked
    // again on each query and not remembered.
    standIn.setProbe([&] { return transportUp; });
    EXPECT_EQ(hub().reachability().reachability(), Reachability::NotReachable);
    transportUp = true;
    EXPECT_EQ(hub().reachability().reachability(), Reachability::Reachable);
    // The forced value wins although the probe now says the transport is up; clearing it brings
    // the probe's answer back.
    standIn.setForced(Reachability::NotReachable);
    EXPECT_EQ(hub().reachability().reachability(), Reachability::NotReachable);
    standIn.setForced(std::nullopt);
    EXPECT_EQ(hub().reachability().reachability(), Reachability::Reachable);
}

TEST_F(ServicesTest, AReplacementTakesTheStandInsPlaceUntilRemoved)
{
    services::AnalyticsStandIn other;
    hub().setAnalytics(&other);
    hub().analytics().customEvent("to-other");
    hub().setAnalytics(nullptr);
    hub().analytics().customEvent("to-stand-in");
    EXPECT_EQ(other.events(), (std::vector<std::string>{"to-other"}));
    EXPECT_EQ(hub().analyticsStandIn().events(), (std::vector<std::string>{"to-stand-in"}));
}

TEST(DelayedCallsTest, RunsDueCallsInOrderAndLaterOnesLater)
{
    // Time starts at 10, so the delays below fall due at 12, 11 and 12, and the negative one
    // counts as due at once.
    services::DelayedCalls calls(10.0);
    std::vector<std::string> ran;
    calls.after(2.0, [&] { ran.push_back("b"); });
    calls.after(1.0, [&] { ran.push_back("a"); });
    calls.after(2.0, [&] { ran.push_back("c"); });
    calls.after(-1.0, [&] {
        ran.push_back("now");
        // Added while the pump is running, so it waits for the next pump even though its delay is
        // zero.
        calls.after(0.0, [&] { ran.push_back("next pump"); });
    });
    calls.pump(10.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    calls.pump(12.0);
    // Order follows due time: the nested call at 10, "a" at 11, then "b" and "c" at 12. Those two
    // tie and keep the order in which they were added.
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "next pump", "a", "b", "c"}));
    EXPECT_EQ(calls.pending(), 0u);

    // A pump with nothing queued still moves the time later calls count from.
    calls.pump(20.0);
    EXPECT_EQ(calls.now(), 20.0);
    // Due at 20 + 1 = 21, so nothing runs at 20.5. Counted from the earlier time of 12 it would be
    // due at 13 and would run too soon.
    calls.after(1.0, [&] { ran.push_back("d"); });
    calls.pump(20.5);
    EXPECT_EQ(ran.size(), 5u);
    calls.pump(21.0);
    EXPECT_EQ(ran.back(), "d");
}

TEST(CallbackThreadTest, RunsWorkInOrderOffTheCallerAndSurvivesAThrowingCall)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    services::CallbackThread worker(world.log());
    EXPECT_FALSE(worker.started());
    std::vector<int> order;
    std::atomic<bool> offCaller{true};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 100; ++i) {
        // The index is captured by value because the loop moves on before the work runs; the other
        // locals are shared by reference.
        worker.post([&, i] {
            if (std::this_thread::get_id() == caller) {
                offCaller = false;
            }
            // Throws before the push, so 50 is missing from the list and 99 of the 100 numbers
            // remain. Those after 50 show that the worker carried on.
            if (i == 50) {
                throw std::runtime_error("boom");
            }
            order.push_back(i);
        });
    }
    // The list is a plain vector filled on the worker, so it may be read only once the worker has
    // gone idle.
    worker.waitIdle();
    ASSERT_EQ(order.size(), 99u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(offCaller.load());
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_NE(world.log().lines()[0].text.find("boom"), std::string::npos);
}

}  // namespace
