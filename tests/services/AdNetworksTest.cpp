#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "services/AdNetworkAStandIn.h"
#include "services/AdNetworkBStandIn.h"
#include "services/AdNetworkCStandIn.h"
#include "services/RewardedVideoBStandIn.h"
#include "tests/services/ServicesFixture.h"

namespace {

using services::AdOutcome;
using services::CallbackDelivery;
using services::ShowResult;

// What the network reported, written from whatever thread it called back on.
struct Tally {
    // The two atomics are polled from the main thread without the mutex. A callback notes its
    // event before it sets ended, so once ended reads true, the event that set it is already in
    // the list.
    std::atomic<int> pendingRewards{0};
    std::atomic<bool> ended{false};
    mutable std::mutex mutex;
    std::vector<std::string> events;
    std::set<std::thread::id> threads;

    // Keeps the calling thread's id along with the event, which is how the tests tell worker
    // delivery from main-thread delivery.
    void note(const std::string& event)
    {
        const std::lock_guard lock(mutex);
        events.push_back(event);
        threads.insert(std::this_thread::get_id());
    }
    bool saw(const std::string& event) const
    {
        const std::lock_guard lock(mutex);
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // The events up to the first that ended the show.
    std::vector<std::string> untilEnd(const std::set<std::string>& endings) const
    {
        const std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (const auto& e : events) {
            out.push_back(e);
            // The ending itself is part of the result. With an empty set nothing matches and the
            // whole list comes back.
            if (endings.count(e) != 0) {
                break;
            }
        }
        return out;
    }
};

// Consumes rewards in its per-frame step, as the game's advert service does.
class RewardConsumer : public engine::Component {
public:
    Tally* tally = nullptr;
    int consumed = 0;
    bool consumedOffMain = false;
    // Taken where the component is constructed, so the component must be created on the main
    // thread.
    std::thread::id mainThread = std::this_thread::get_id();

    void Update() override
    {
        // exchange() reads and clears in one step. A separate read and reset could lose a reward
        // that the worker adds in between.
        const int n = tally->pendingRewards.exchange(0);
        consumed += n;
        if (n > 0 && std::this_thread::get_id() != mainThread) {
            consumedOffMain = true;
        }
    }
};

enum class Network { A, B, C };

// Drives one network through load and show as the game's advert service does.
class Driver {
public:
    virtual ~Driver() = default;
    // start() must come first: DriverA and DriverB set pointers there that their ready() and
    // show() dereference.
    virtual void start(services::Services& hub, Tally& tally) = 0;
    virtual bool ready(services::Services& hub) const = 0;
    virtual void show(services::Services& hub) = 0;
    // The event names at which untilEnd() cuts the list of a show.
    virtual std::set<std::string> endings() const = 0;
};

class DriverA final : public Driver {
public:
    void start(services::Services& hub, Tally& t) override
    {
        hub.adNetworkA().initialize("app-a");
        ad = hub.adNetworkA().createRewardedAd("unit-a");
        // The callbacks are set before load(), so that its answer finds them in place. They hold
        // the Tally by reference, so it must outlive their use.
        ad->setOnAdLoaded([&t] { t.note("loaded"); });
        ad->setOnAdFailedToLoad([&t](const services::AdError&) { t.note("failedToLoad"); });
        ad->setOnAdOpening([&t] { t.note("opening"); });
        ad->setOnAdFailedToShow([&t](const services::AdError&) {
            t.note("failedToShow");
            t.ended = true;
        });
        ad->setOnUserEarnedReward([&t](const services::AdReward& r) {
            t.note("reward:" + r.type);
            ++t.pendingRewards;
        });
        ad->setOnAdClosed([&t] {
            t.note("closed");
            t.ended = true;
        });
        ad->load();
    }
    bool ready(services::Services&) const override { return ad->isLoaded(); }
    void show(services::Services&) override { ad->show(); }
    std::set<std::string> endings() const override { return {"closed", "failedToShow"}; }

    std::shared_ptr<services::RewardedAdA> ad;
};

class ListenerB final : public services::RewardedVideoBListener {
public:
    explicit ListenerB(Tally& t) : t_(t) {}
    void onRewardedVideoDidLoad() override { t_.note("didLoad"); }
    void onRewardedVideoDidFailWithError(const services::AdError&) override { t_.note("didFailWithError"); }
    void onRewardedVideoWillLogImpression() override { t_.note("impression"); }
    void onRewardedVideoDidClick() override { t_.note("click"); }
    void onRewardedVideoDidSucceed() override
    {
        t_.note("succeed");
        ++t_.pendingRewards;
    }
    void onRewardedVideoDidFail(const services::AdError&) override
    {
        t_.note("didFail");
        t_.ended = true;
    }
    void onRewardedVideoDidClose() override
    {
        t_.note("close");
        t_.ended = true;
        // This runs inside the network's own close callback, so dispose() must not wait for the
        // callback it is called from, or it would hang. It does have to wait for a callback
        // running on another thread, as a later test checks.
        if (disposeOnClose && video) {
            video->dispose();
        }
    }
    void onRewardedVideoActivityDestroyed() override { t_.note("destroyed"); }

    bool disposeOnClose = false;
    std::shared_ptr<services::RewardedVideoB> video;

private:
    Tally& t_;
};

class DriverB final : public Driver {
public:
    void start(services::Services& hub, Tally& t) override
    {
        listener = std::make_unique<ListenerB>(t);
        tally = &t;
        hub.adNetworkB().initialize();
        // Creating the video takes the listener, so the listener is made first. The video is then
        // stored back in it before load(), ready for disposeOnClose.
        listener->video = hub.adNetworkB().createRewardedVideo("placement-b", *listener);
        listener->video->load();
    }
    // Readiness is judged by the callback noted in the Tally, not by asking the video.
    bool ready(services::Services&) const override { return tally->saw("didLoad"); }
    void show(services::Services&) override { listener->video->show(); }
    // The close callback already sets ended, but destroyed follows it, so the list is cut one
    // event later. The test steps on for a moment after the end to let that event arrive.
    std::set<std::string> endings() const override { return {"destroyed", "didFail"}; }

    std::unique_ptr<ListenerB> listener;
    Tally* tally = nullptr;
};

class ListenerC final : public services::NetworkCListener {
public:
    explicit ListenerC(Tally& t) : t_(t) {}
    void OnNetworkCReady(const std::string& placementId) override { t_.note("ready:" + placementId); }
    void OnNetworkCDidError(const std::string&) override { t_.note("error"); }
    void OnNetworkCDidStart(const std::string&) override { t_.note("start"); }
    void OnNetworkCDidFinish(const std::string&, ShowResult result) override
    {
        // The number of the result goes into the event text, so the expected strings depend on the
        // values of ShowResult: the table has 0 for a failed, 1 for a skipped and 2 for a watched
        // advert.
        t_.note("finish:" + std::to_string(static_cast<int>(result)));
        if (result == ShowResult::Finished) {
            ++t_.pendingRewards;
        }
        t_.ended = true;
    }

private:
    Tally& t_;
};

class DriverC final : public Driver {
public:
    void start(services::Services& hub, Tally& t) override
    {
        listener = std::make_unique<ListenerC>(t);
        // No load is asked for here: loading follows from initialize(), so the listener is added
        // first to hear the ready callback.
        hub.adNetworkC().addListener(*listener);
        hub.adNetworkC().initialize("game-c");
    }
    // Asks the network and not the listener, so it still answers after the listener has been
    // removed.
    bool ready(services::Services& hub) const override { return hub.adNetworkC().isReady("rewardedVideo"); }
    void show(services::Services& hub) override { hub.adNetworkC().show("rewardedVideo"); }
    std::set<std::string> endings() const override { return {"finish:0", "finish:1", "finish:2"}; }

    std::unique_ptr<ListenerC> listener;
};

std::unique_ptr<Driver> driverFor(Network network)
{
    switch (network) {
    case Network::A:
        return std::make_unique<DriverA>();
    case Network::B:
        return std::make_unique<DriverB>();
    case Network::C:
        return std::make_unique<DriverC>();
    }
    return nullptr;
}

services::AdScript& scriptOf(services::Services& hub, Network network)
{
    switch (network) {
    case Network::A:
        return hub.adNetworkAStandIn().script();
    case Network::B:
        return hub.adNetworkBStandIn().script();
    case Network::C:
        return hub.adNetworkCStandIn().script();
    }
    return hub.adNetworkAStandIn().script();
}

struct AdCase {
    Network network;
    AdOutcome outcome;
    std::vector<std::string> events;
};

std::string caseName(const ::testing::TestParamInfo<AdCase>& info)
{
    // Both arrays are indexed by enum value and must keep the order of Network and AdOutcome.
    // Network::B with AdOutcome::Skipped gives NetworkBSkipped.
    static const char* const networks[] = {"A", "B", "C"};
    static const char* const outcomes[] = {"Watched", "Skipped", "Failed"};
    return std::string("Network") + networks[static_cast<int>(info.param.network)] +
           outcomes[static_cast<int>(info.param.outcome)];
}

// GoogleTest finds this function by the type of its argument and prints the parameter with it. The
// index 0 is a filler that caseName() does not read.
void PrintTo(const AdCase& c, std::ostream* os)
{
    *os << caseName(::testing::TestParamInfo<AdCase>(c, 0));
}

class ScriptedAdvertTest : public services::testing::ServicesFixture,
                           public ::testing::WithParamInterface<AdCase> {
protected:
    void SetUp() override
    {
        consumer = &world().createObject("Consumer").addComponent<RewardConsumer>();
        // Must be set before the first frame, because Update() dereferences it without a check.
        consumer->tally = &tally;
    }

    Tally tally;
    RewardConsumer* consumer = nullptr;
};

TEST_P(ScriptedAdvertTest, WatchedAdvertRewardsAndSkippedOrFailedDoesNot)
{
    const AdCase& c = GetParam();
    auto driver = driverFor(c.network);
    // Queued before the network starts, so the outcome is waiting when the test makes its only
    // show.
    scriptOf(hub(), c.network).queueShows({c.outcome});
    driver->start(hub(), tally);
    ASSERT_TRUE(stepUntil([&] { return driver->ready(hub()); }));
    driver->show(hub());
    ASSERT_TRUE(stepUntil([&] { return tally.ended.load(); }));
    stepSeconds(0.5);  // events after the end, and one more per-frame step

    EXPECT_EQ(tally.untilEnd(driver->endings()), c.events);
    const int expectedRewards = c.outcome == AdOutcome::Watched ? 1 : 0;
    EXPECT_EQ(consumer->consumed, expectedRewards);
    EXPECT_FALSE(consumer->consumedOffMain);
    EXPECT_EQ(tally.threads.count(std::this_thread::get_id()), 0u) << "callbacks come from the worker thread";
}

INSTANTIATE_TEST_SUITE_P(
    AllNetworks, ScriptedAdvertTest,
    ::testing::Values(
        AdCase{Network::A, AdOutcome::Watched, {"loaded", "opening", "reward:Reward", "closed"}},
        AdCase{Network::A, AdOutcome::Skipped, {"loaded", "opening", "closed"}},
        AdCase{Network::A, AdOutcome::Failed, {"loaded", "failedToShow"}},
        AdCase{Network::B, AdOutcome::Watched, {"didLoad", "impression", "succeed", "close", "destroyed"}},
        AdCase{Network::B, AdOutcome::Skipped, {"didLoad", "impression", "close", "destroyed"}},
        AdCase{Network::B, AdOutcome::Failed, {"didLoad", "didFail"}},
        AdCase{Network::C, AdOutcome::Watched, {"ready:rewardedVideo", "start", "finish:2"}},
        AdCase{Network::C, AdOutcome::Skipped, {"ready:rewardedVideo", "start", "finish:1"}},
        AdCase{Network::C, AdOutcome::Failed, {"ready:rewardedVideo", "error", "finish:0"}}),
    caseName);

class AdNetworkTest : public services::testing::ServicesFixture {
protected:
    Tally tally;
};

TEST_F(AdNetworkTest, MainThreadDeliveryCallsBackOnTheMainThread)
{
    // Without this call the callbacks come from a worker thread, as the test above checks for all
    // three networks.
    hub().adNetworkAStandIn().setDelivery(CallbackDelivery::MainThread);
    DriverA driver;
    driver.start(hub(), tally);
    ASSERT_TRUE(stepUntil([&] { return driver.ready(hub()); }));
    EXPECT_EQ(tally.threads, (std::set<std::thread::id>{std::this_thread::get_id()}));
}

TEST_F(AdNetworkTest, LoadAndAdvertTakeTheirTimeOnTheWorldClock)
{
    DriverA driver;
    driver.start(hub(), tally);
    // Loading takes about one second: 0.9 is too early and 0.9 + 0.2 = 1.1 is enough. The reward
    // comes about five seconds into the advert: 4.9 is too early and 4.9 + 0.2 = 5.1 is enough.
    stepSeconds(0.9);
    EXPECT_FALSE(driver.ready(hub()));
    stepSeconds(0.2);
    EXPECT_TRUE(driver.ready(hub()));
    driver.show(hub());
    stepSeconds(4.9);
    EXPECT_FALSE(tally.saw("reward:Reward"));
    stepSeconds(0.2);
    EXPECT_TRUE(tally.saw("reward:Reward"));
}

TEST_F(AdNetworkTest, NetworkAReportsNoFillNotReadyAndUninitialisedLoads)
{
    auto ad = hub().adNetworkA().createRewardedAd("unit");
    ad->setOnAdFailedToLoad([this](const services::AdError& e) { tally.note("failedToLoad:" + std::to_string(e.code)); });
    ad->setOnAdFailedToShow([this](const services::AdError&) { tally.note("failedToShow"); });
    ad->load();  // before initialize
    // These frames let the first failure arrive before the second load begins, so the two codes
    // come in a known order.
    stepFrames(2);
    // The scripted false makes the next load end without an advert, which is reported as code 3.
    // The load made before initialize() is reported as code 0.
    hub().adNetworkAStandIn().script().queueLoads({false});
    hub().adNetworkA().initialize("app");
    ad->load();
    stepSeconds(1.1);
    ad->show();  // nothing loaded
    stepFrames(2);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(tally.untilEnd({}), (std::vector<std::string>{"failedToLoad:0", "failedToLoad:3", "failedToShow"}));
}

TEST_F(AdNetworkTest, NetworkBVideoDisposedOnCloseSendsNothingMore)
{
    DriverB driver;
    driver.start(hub(), tally);
    // Set after start(), which creates the listener, and before show(), so the close callback
    // finds it set.
    driver.listener->disposeOnClose = true;
    hub().adNetworkBStandIn().script().queueShows({AdOutcome::Skipped});
    ASSERT_TRUE(stepUntil([&] { return driver.ready(hub()); }));
    driver.show(hub());
    // One frame between the show and the click lets the impression be noted first.
    stepFrames(1);
    EXPECT_TRUE(hub().adNetworkBStandIn().newestVideo()->click());
    ASSERT_TRUE(stepUntil([&] { return tally.ended.load(); }));
    stepSeconds(1.0);
    // The skipped case of network B in the table ends with destroyed. Here that event is missing,
    // because the video was disposed in the close callback.
    EXPECT_EQ(tally.untilEnd({}), (std::vector<std::string>{"didLoad", "impression", "click", "close"}));
    EXPECT_EQ(tally.pendingRewards.load(), 0);
}

TEST_F(AdNetworkTest, NetworkCRetriesAfterNoFillAndAnswersAShowThatIsNotReady)
{
    hub().adNetworkCStandIn().script().queueLoads({false});
    DriverC driver;
    driver.start(hub(), tally);
    driver.show(hub());  // still loading
    stepSeconds(1.1);
    EXPECT_FALSE(driver.ready(hub()));
    // The first load fails at about 1 second. At 1.1 + 10.5 = 11.6 seconds the advert is still not
    // ready, and at 12.2 it is, which fits a wait of ten seconds and then a second load of one
    // second.
    stepSeconds(10.5);
    EXPECT_FALSE(driver.ready(hub())) << "the retry loads for its own second";
    stepSeconds(0.6);
    EXPECT_TRUE(driver.ready(hub()));
    // The first error and finish:0 answer the early show, the second error is the failed load, and
    // ready comes from the retry.
    EXPECT_EQ(tally.untilEnd({}), (std::vector<std::string>{"error", "finish:0", "error", "ready:rewardedVideo"}));
    EXPECT_EQ(hub().adNetworkCStandIn().gameId(), "game-c");
}

TEST_F(AdNetworkTest, NetworkCRemovedListenerHearsNothing)
{
    DriverC driver;
    driver.start(hub(), tally);
    hub().adNetworkC().removeListener(*driver.listener);
    // Two seconds cover the one-second load, so a listener still added would have heard the ready
    // callback by now.
    stepSeconds(2.0);
    EXPECT_TRUE(driver.ready(hub()));
    EXPECT_TRUE(tally.untilEnd({}).empty());
}

// A callback still running on the worker when the main thread removes its listener, which the game
// frees right after.
class SlowCallback {
public:
    // Runs on the worker, inside a listener's callback. It reports that it has been entered, holds
    // until the removal begins and then lingers for 1000 yields, so that a removal which did not
    // wait would return before the listener has counted the callback.
    void run()
    {
        entered = true;
        while (!removing) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 1000; ++i) {
            std::this_thread::yield();
        }
    }
    // Runs on the main thread, once the callback is known to be inside run(). The removing flag is
    // raised before remove() is called: in the other order remove() would wait for a callback that
    // is itself waiting for the flag, and neither would end.
    void removeWhileRunning(const std::function<void()>& remove)
    {
        while (!entered) {
            std::this_thread::yield();
        }
        removing = true;
        remove();
    }

private:
    std::atomic<bool> entered{false};
    std::atomic<bool> removing{false};
};

class SlowListenerB final : public services::RewardedVideoBListener {
public:
    explicit SlowListenerB(SlowCallback& slow) : slow_(slow) {}
    void onRewardedVideoDidLoad() override
    {
        slow_.run();
        // Counted after run(), so the count reaches 1 only at the end of the callback. A plain int
        // is enough as long as the removal waits for the callback before the test reads it.
        ++loads;
    }
    int loads = 0;

private:
    SlowCallback& slow_;
};

class SlowListenerC final : public services::NetworkCListener {
public:
    explicit SlowListenerC(SlowCallback& slow) : slow_(slow) {}
    void OnNetworkCReady(const std::string&) override
    {
        slow_.run();
        ++readies;
    }
    void OnNetworkCDidError(const std::string&) override {}
    void OnNetworkCDidStart(const std::string&) override {}
    void OnNetworkCDidFinish(const std::string&, ShowResult) override {}
    int readies = 0;

private:
    SlowCallback& slow_;
};

// The stand-ins are pumped by hand: a frame would wait for the worker to finish its callbacks.
TEST_F(AdNetworkTest, DisposingANetworkBVideoWaitsForTheCallbackRunningOnTheWorker)
{
    // Declared before the listener, which keeps a reference to it, so that it is destroyed later.
    SlowCallback slow;
    auto listener = std::make_unique<SlowListenerB>(slow);
    hub().adNetworkB().initialize();
    const auto video = hub().adNetworkB().createRewardedVideo("placement-b", *listener);
    video->load();
    // The time passed in is ten seconds ahead of the clock, well beyond the one-second load, so
    // the load callback is due at once.
    hub().adNetworkBStandIn().pump(world().clock().monotonicSeconds() + 10.0);
    slow.removeWhileRunning([&] { video->dispose(); });
    EXPECT_EQ(listener->loads, 1);
    // The listener is freed while the video object still exists, as dispose() must allow: once it
    // has returned, the video may not use the listener again.
    listener.reset();
}

TEST_F(AdNetworkTest, RemovingANetworkCListenerWaitsForTheCallbackRunningOnTheWorker)
{
    SlowCallback slow;
    auto listener = std::make_unique<SlowListenerC>(slow);
    hub().adNetworkC().addListener(*listener);
    hub().adNetworkC().initialize("game-c");
    hub().adNetworkCStandIn().pump(world().clock().monotonicSeconds() + 10.0);
    // removeListener() is held to the same rule as dispose(): when it returns, the callback that
    // was running has finished.
    slow.removeWhileRunning([&] { hub().adNetworkC().removeListener(*listener); });
    EXPECT_EQ(listener->readies, 1);
    listener.reset();
}

}  // namespace
