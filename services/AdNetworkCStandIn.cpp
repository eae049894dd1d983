/*
 * Simulates an advert network whose placements load by themselves. Each placement goes from
 * Loading to Ready, to Showing and back to Loading, or from Loading to Waiting and back after an
 * unfilled load. Timed steps are queued on the core and run from pump(), while listener callbacks
 * go out through notify() and may run on another thread. What those callbacks touch therefore
 * lives in a shared state block behind one mutex.
 */
#include "services/AdNetworkCStandIn.h"

#include <algorithm>

#include "engine/core/ListenerCalls.h"

namespace services {

// State reached from delivered callbacks; shared so that a late callback never outlives it.
struct AdNetworkCStandIn::Shared {
    mutable std::mutex mutex;
    engine::ListenerCalls calls;
    std::vector<NetworkCListener*> listeners;
    std::vector<std::string> placementIds{"rewardedVideo"};
    // A placement has no entry until its first load starts, and counts as not ready until then.
    std::map<std::string, Placement, std::less<>> placements;
    std::string gameId;
    bool testMode = false;

    // The caller must hold `mutex`.
    bool listeningLocked(const NetworkCListener* listener) const
    {
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }
};

AdNetworkCStandIn::AdNetworkCStandIn(CallbackThread& worker, double now)
    : core_(std::make_shared<AdStandInCore>(worker, now)), shared_(std::make_shared<Shared>())
{
}

void AdNetworkCStandIn::addListener(NetworkCListener& listener)
{
    const std::lock_guard lock(shared_->mutex);
    auto& list = shared_->listeners;
    if (std::find(list.begin(), list.end(), &listener) == list.end()) {
        list.push_back(&listener);
    }
}

// The game may free the listener once this returns, so a callback running on the worker is waited for.
void AdNetworkCStandIn::removeListener(NetworkCListener& listener)
{
    std::unique_lock lock(shared_->mutex);
    auto& list = shared_->listeners;
    // Taken off the list before the wait, so that a delivery already under way finds it gone and
    // starts no new call to it.
    list.erase(std::remove(list.begin(), list.end(), &listener), list.end());
    shared_->calls.waitForCalls(lock, &listener);
}

void AdNetworkCStandIn::initialize(const std::string& gameId, bool testMode)
{
    std::vector<std::string> ids;
    {
        const std::lock_guard lock(shared_->mutex);
        // Tested and set under one lock, so two calls at once cannot both start the loads.
        if (core_->initialized()) {
            return;
        }
        core_->setInitialized(true);
        shared_->gameId = gameId;
        shared_->testMode = testMode;
        // Copied out because startLoad() takes the same mutex, which must be free by then.
        ids = shared_->placementIds;
    }
    for (const auto& id : ids) {
        startLoad(id);
    }
}

bool AdNetworkCStandIn::isReady(const std::string& placementId) const
{
    const std::lock_guard lock(shared_->mutex);
    const auto it = shared_->placements.find(placementId);
    return it != shared_->placements.end() && it->second == Placement::Ready;
}

void AdNetworkCStandIn::show(const std::string& placementId)
{
    bool ready = false;
    {
        const std::lock_guard lock(shared_->mutex);
        const auto it = shared_->placements.find(placementId);
        ready = it != shared_->placements.end() && it->second == Placement::Ready;
        if (ready) {
            // Changed under the same lock as the check, so a second show() of this placement finds
            // it not ready.
            it->second = Placement::Showing;
        }
    }
    if (!ready) {
        // Queued even with no delay, so the refusal is reported from a later pump() and not from
        // inside show().
        core_->calls().after(0.0, [this, placementId] {
            notify([placementId](NetworkCListener& l) { l.OnNetworkCDidError("Placement " + placementId + " is not ready"); });
            notify([placementId](NetworkCListener& l) { l.OnNetworkCDidFinish(placementId, ShowResult::Failed); });
        });
        return;
    }
    core_->playNext(
        [this, placementId] { notify([placementId](NetworkCListener& l) { l.OnNetworkCDidStart(placementId); }); },
        [this, placementId](AdOutcome outcome) {
            // An outcome other than watched or skipped counts as failed.
            finishShow(placementId, outcome == AdOutcome::Watched   ? ShowResult::Finished
                                    : outcome == AdOutcome::Skipped ? ShowResult::Skipped
                                                                    : ShowResult::Failed);
        });
}

void AdNetworkCStandIn::setPlacements(std::vector<std::string> placementIds)
{
    const std::lock_guard lock(shared_->mutex);
    // The list is read only when initialize() first runs, so it must be set before that to have an
    // effect.
    shared_->placementIds = std::move(placementIds);
}

std::string AdNetworkCStandIn::gameId() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->gameId;
}

bool AdNetworkCStandIn::testMode() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->testMode;
}

// Due calls capture `this`: they run only from pump(), which the owner calls while it is alive.
void AdNetworkCStandIn::startLoad(const std::string& placementId)
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->placements[placementId] = Placement::Loading;
    }
    core_->calls().after(core_->timings().loadSeconds, [this, placementId] { finishLoad(placementId); });
}

void AdNetworkCStandIn::finishLoad(const std::string& placementId)
{
    // Uses up one scripted fill per finished load, even if the state check below then drops the
    // result.
    const bool fills = core_->script().nextFill();
    {
        const std::lock_guard lock(shared_->mutex);
        auto it = shared_->placements.find(placementId);
        // Only a placement still loading may be settled; one in another state is left as it is.
        if (it == shared_->placements.end() || it->second != Placement::Loading) {
            return;
        }
        it->second = fills ? Placement::Ready : Placement::Waiting;
    }
    if (fills) {
        notify([placementId](NetworkCListener& l) { l.OnNetworkCReady(placementId); });
        return;
    }
    notify([placementId](NetworkCListener& l) { l.OnNetworkCDidError("No fill for placement " + placementId); });
    // The placement stays Waiting until the retry puts it back to Loading, so a script without
    // fills leads to an error per attempt.
    core_->calls().after(core_->timings().retrySeconds, [this, placementId] { startLoad(placementId); });
}

void AdNetworkCStandIn::finishShow(const std::string& placementId, ShowResult result)
{
    // A failed show is reported twice, first as an error and then as a finish with the Failed
    // result.
    if (result == ShowResult::Failed) {
        notify([placementId](NetworkCListener& l) { l.OnNetworkCDidError("Placement " + placementId + " could not be played"); });
    }
    notify([placementId, result](NetworkCListener& l) { l.OnNetworkCDidFinish(placementId, result); });
    // Reloads whatever the result was. The placement is still marked Showing up to here, so it is
    // not ready while the finish is being sent.
    startLoad(placementId);
}

void AdNetworkCStandIn::notify(std::function<void(NetworkCListener&)> call)
{
    // The delivered call holds the state block instead of `this`, since it may run after this
    // object is gone.
    const std::shared_ptr<Shared> shared = shared_;
    core_->deliver([shared, call = std::move(call)] {
        std::vector<NetworkCListener*> listeners;
        {
            const std::lock_guard lock(shared->mutex);
            // A copy, so that listeners added or removed during the round do not disturb the loop.
            listeners = shared->listeners;
        }
        for (NetworkCListener* listener : listeners) {
            // Membership is tested again for each listener, because one may have been removed
            // since the copy was made. Going through `calls` is what lets removeListener() wait
            // for a running callback.
            shared->calls.call(
                shared->mutex, listener, [&] { return shared->listeningLocked(listener); }, [&] { call(*listener); });
        }
    });
}

}  // namespace services
