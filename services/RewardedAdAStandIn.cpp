/*
 * Plays a scripted rewarded advert by moving a state from Idle through Loading, Loaded and Showing
 * back to Idle. load() and show() change the state under the mutex and schedule the rest on the
 * shared core; finishLoad() and finishShow() complete it later and hand the events to the core's
 * deliver(). Scheduled steps hold weak pointers, so an advert its owner has dropped goes quiet,
 * while a queued event holds a shared pointer until it has run. The object must therefore be owned
 * by a shared_ptr.
 */
#include "services/RewardedAdAStandIn.h"

namespace services {

namespace {

// Error codes as network A reports them.
constexpr int ErrorInternal = 0;
constexpr int ErrorNoFill = 3;
constexpr int ErrorNotReady = 4;

}  // namespace

RewardedAdAStandIn::RewardedAdAStandIn(std::shared_ptr<AdStandInCore> core, std::string adUnitId, AdReward reward)
    : core_(std::move(core)), adUnitId_(std::move(adUnitId)), reward_(std::move(reward))
{
}

void RewardedAdAStandIn::load()
{
    const std::weak_ptr<RewardedAdAStandIn> self = weak_from_this();
    if (!core_->initialized()) {
        // The failure is scheduled with no delay instead of being emitted inside load(). The state
        // stays Idle, so load() can be tried again once the core is initialised.
        core_->calls().after(0.0, [self] {
            if (const auto alive = self.lock()) {
                alive->core_->deliver([alive] { alive->emitFailedToLoad({ErrorInternal, "The network is not initialised"}); });
            }
        });
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::Idle) {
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

bool RewardedAdAStandIn::isLoaded() const
{
    const std::lock_guard lock(mutex_);
    return state_ == State::Loaded;
}

void RewardedAdAStandIn::show()
{
    const std::weak_ptr<RewardedAdAStandIn> self = weak_from_this();
    bool loaded = false;
    {
        const std::lock_guard lock(mutex_);
        // The test and the change to Showing share one lock, so of two show() calls racing for one
        // loaded advert, one plays it and the other reports not ready.
        loaded = state_ == State::Loaded;
        if (loaded) {
            state_ = State::Showing;
        }
    }
    if (!loaded) {
        core_->calls().after(0.0, [self] {
            if (const auto alive = self.lock()) {
                alive->core_->deliver([alive] { alive->emitFailedToShow({ErrorNotReady, "The advert is not ready"}); });
            }
        });
        return;
    }
    core_->playNext(
        [self] {
            if (const auto alive = self.lock()) {
                alive->core_->deliver([alive] { alive->emitOpening(); });
            }
        },
        [self](AdOutcome outcome) {
            if (const auto alive = self.lock()) {
                alive->finishShow(outcome);
            }
        });
}

void RewardedAdAStandIn::finishLoad()
{
    const bool fills = core_->script().nextFill();
    {
        const std::lock_guard lock(mutex_);
        if (state_ != State::Loading) {
            return;
        }
        // Without a fill the state returns to Idle, which lets load() start again.
        state_ = fills ? State::Loaded : State::Idle;
    }
    auto self = shared_from_this();
    if (fills) {
        core_->deliver([self] { self->emitLoaded(); });
    } else {
        core_->deliver([self] { self->emitFailedToLoad({ErrorNoFill, "No fill"}); });
    }
}

void RewardedAdAStandIn::finishShow(AdOutcome outcome)
{
    {
        const std::lock_guard lock(mutex_);
        state_ = State::Idle;
    }
    auto self = shared_from_this();
    switch (outcome) {
    case AdOutcome::Watched:
        // Both events go in one delivery, which fixes their order: reward first, then closed.
        core_->deliver([self] {
            self->emitUserEarnedReward(self->reward_);
            self->emitClosed();
        });
        break;
    case AdOutcome::Skipped:
        core_->deliver([self] { self->emitClosed(); });
        break;
    case AdOutcome::Failed:
        core_->deliver([self] { self->emitFailedToShow({ErrorInternal, "The advert could not be played"}); });
        break;
    }
}

}  // namespace services
