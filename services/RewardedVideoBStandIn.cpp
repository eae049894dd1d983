/*
 * Plays a scripted video for one listener, using the same Idle, Loading, Loaded and Showing steps
 * for each load and show. Requests change the state under the mutex and schedule work on the
 * shared core; finishLoad() and finishShow() finish it, and callbacks to the listener go through
 * notify(). A null listener_ marks the video as disposed: load() on an initialised core, show()
 * and click() then do nothing, and late callbacks are dropped. The object must be owned by a
 * shared_ptr, since scheduled steps reach it through weak pointers.
 */
#include "services/RewardedVideoBStandIn.h"

namespace services {

namespace {

// Each failure path has its own code: loading before the network is initialised, no fill, showing
// without a loaded video, and playback that failed.
constexpr int ErrorNotInitialised = 1;
constexpr int ErrorNoFill = 2;
constexpr int ErrorNotReady = 3;
constexpr int ErrorPlayback = 4;

}  // namespace

RewardedVideoBStandIn::RewardedVideoBStandIn(std::shared_ptr<AdStandInCore> core, std::string placementId,
                                             RewardedVideoBListener& listener)
    : core_(std::move(core)), placementId_(std::move(placementId)), listener_(&listener)
{
}

void RewardedVideoBStandIn::load()
{
    const std::weak_ptr<RewardedVideoBStandIn> self = weak_from_this();
    if (!core_->initialized()) {
        core_->calls().after(0.0, [self] {
            if (const auto alive = self.lock()) {
                alive->notify([](RewardedVideoBListener& l) {
                    l.onRewardedVideoDidFailWithError({ErrorNotInitialised, "The network is not initialised"});
                });
            }
        });
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // A disposed or busy video returns without a callback; the load already under way gives
        // the answer.
        if (listener_ == nullptr || state_ != State::Idle) {
            return;
        }
        state_ = State::Loading;
    }
    core_->calls().after(core_->timings().loadSeconds, [self] {
        if (const auto alive = self.lock()) {
            alive->finishLoad();
        }
    });
}

void RewardedVideoBStandIn::show()
{
    const std::weak_ptr<RewardedVideoBStandIn> self = weak_from_this();
    bool loaded = false;
    {
        const std::lock_guard lock(mutex_);
        // After dispose() nothing is reported, whereas a live video that is not loaded answers
        // with did fail below.
        if (listener_ == nullptr) {
            return;
        }
        loaded = state_ == State::Loaded;
        if (loaded) {
            // Set under the same lock as the test, so a second show() finds Showing and is told
            // the video is not ready.
            state_ = State::Showing;
        }
    }
    if (!loaded) {
        core_->calls().after(0.0, [self] {
            if (const auto alive = self.lock()) {
                alive->notify([](RewardedVideoBListener& l) {
                    l.onRewardedVideoDidFail({ErrorNotReady, "The video is not ready"});
                });
            }
        });
        return;
    }
    core_->playNext(
        [self] {
            if (const auto alive = self.lock()) {
                alive->notify([](RewardedVideoBListener& l) { l.onRewardedVideoWillLogImpression(); });
            }
        },
        [self](AdOutcome outcome) {
            if (const auto alive = self.lock()) {
                alive->finishShow(outcome);
            }
        });
}

// The game may free the listener once this returns, so a callback running on the worker is waited for.
void RewardedVideoBStandIn::dispose()
{
    std::unique_lock lock(mutex_);
    // Cleared under the mutex before waiting, so a delivery that has not yet checked the listener
    // finds null and drops its callback. The Idle state makes a pending finishLoad() or
    // finishShow() return early.
    listener_ = nullptr;
    state_ = State::Idle;
    calls_.waitForCalls(lock, this);
}

bool RewardedVideoBStandIn::click()
{
    {
        const std::lock_guard lock(mutex_);
        if (listener_ == nullptr || state_ != State::Showing) {
            return false;
        }
    }
    const std::weak_ptr<RewardedVideoBStandIn> self = weak_from_this();
    core_->calls().after(0.0, [self] {
        if (const auto alive = self.lock()) {
            alive->notify([](RewardedVideoBListener& l) { l.onRewardedVideoDidClick(); });
        }
    });
    // True means the callback has been scheduled, not that the listener has already received it.
    return true;
}

bool RewardedVideoBStandIn::disposed() const
{
    const std::lock_guard lock(mutex_);
    return listener_ == nullptr;
}

void RewardedVideoBStandIn::finishLoad()
{
    const bool fills = core_->script().nextFill();
    {
        const std::lock_guard lock(mutex_);
        // A dispose() during the load delay has set the state to Idle, so the late result must not
        // turn the video back to Loaded.
        if (state_ != State::Loading) {
            return;
        }
        state_ = fills ? State::Loaded : State::Idle;
    }
    if (fills) {
        notify([](RewardedVideoBListener& l) { l.onRewardedVideoDidLoad(); });
    } else {
        notify([](RewardedVideoBListener& l) { l.onRewardedVideoDidFailWithError({ErrorNoFill, "No fill"}); });
    }
}

void RewardedVideoBStandIn::finishShow(AdOutcome outcome)
{
    {
        const std::lock_guard lock(mutex_);
        // The same guard for playback: a video disposed while showing reports no ending.
        if (state_ != State::Showing) {
            return;
        }
        state_ = State::Idle;
    }
    switch (outcome) {
    case AdOutcome::Watched:
        // Queued in the order the listener expects: success, close, then the screen's teardown. A
        // skipped video leaves out the first.
        notify([](RewardedVideoBListener& l) { l.onRewardedVideoDidSucceed(); });
        notify([](RewardedVideoBListener& l) { l.onRewardedVideoDidClose(); });
        notify([](RewardedVideoBListener& l) { l.onRewardedVideoActivityDestroyed(); });
        break;
    case AdOutcome::Skipped:
        notify([](RewardedVideoBListener& l) { l.onRewardedVideoDidClose(); });
        notify([](RewardedVideoBListener& l) { l.onRewardedVideoActivityDestroyed(); });
        break;
    case AdOutcome::Failed:
        notify([](RewardedVideoBListener& l) { l.onRewardedVideoDidFail({ErrorPlayback, "The video could not be played"}); });
        break;
    }
}

// Each callback is delivered on its own and checks the listener again, so a listener that disposes
// the video inside one callback gets none of the ones after it.
void RewardedVideoBStandIn::notify(std::function<void(RewardedVideoBListener&)> call)
{
    // The shared pointer keeps the video, and with it the mutex and calls_ used below, alive until
    // the delivery has run.
    auto self = shared_from_this();
    core_->deliver([self, call = std::move(call)] {
        RewardedVideoBListener* listener = nullptr;
        // The check copies listener_ into the local, and the call uses that copy, so it gets the
        // very pointer that was found non-null. The key self.get() is the one dispose() waits on.
        self->calls_.call(
            self->mutex_, self.get(), [&] { return (listener = self->listener_) != nullptr; }, [&] { call(*listener); });
    });
}

}  // namespace services
