#pragma once
// What the three stand-in advert networks share: their clock of due events, script, timings and
// the thread they call back on.

#include <atomic>
#include <functional>
#include <mutex>

#include "services/AdScript.h"
#include "services/AdTypes.h"
#include "services/DelayedCalls.h"

namespace services {

class CallbackThread;

/// The inner state of one stand-in network, shared with the advert objects it hands out (they may
/// outlive the network). Thread-safe.
class AdStandInCore {
public:
    /// `worker` serves WorkerThread delivery [Limit: must outlive every pump]; `now`: the monotonic
    /// clock at creation, in seconds.
    AdStandInCore(CallbackThread& worker, double now);

    /// Due events of the network's adverts.
    DelayedCalls& calls() { return calls_; }
    /// Whether loads fill and how shows end.
    AdScript& script() { return script_; }

    /// How long loads and adverts take.
    AdTimings timings() const;
    void setTimings(const AdTimings& timings);
    /// The thread callbacks come on.
    CallbackDelivery delivery() const { return delivery_.load(); }
    void setDelivery(CallbackDelivery delivery) { delivery_.store(delivery); }
    /// Set once the network has been initialised.
    bool initialized() const { return initialized_.load(); }
    void setInitialized(bool on) { initialized_.store(on); }

    /// Hands a callback to the game: inline, or queued on the worker thread. Called from due events.
    void deliver(std::function<void()> callback);
    /// Plays the script's next advert: `opening` at the next pump and `finish` once the advert or its
    /// skip has run, or only `finish(Failed)` after the failure delay.
    void playNext(std::function<void()> opening, std::function<void(AdOutcome)> finish);
    /// Runs the events due at `now` (monotonic seconds). Main thread.
    void pump(double now) { calls_.pump(now); }

private:
    CallbackThread& worker_;
    DelayedCalls calls_;
    AdScript script_;
    mutable std::mutex mutex_;
    AdTimings timings_;
    std::atomic<CallbackDelivery> delivery_{CallbackDelivery::WorkerThread};
    std::atomic<bool> initialized_{false};
};

}  // namespace services
