/*
 * Stores one handler per advert event and calls it when the matching emit method runs. Setters and
 * emitters may run on different threads: the mutex covers only replacing or copying a handler,
 * never the call itself. Setting a handler replaces the previous one, and an empty function turns
 * the event off.
 */
#include "services/RewardedAdA.h"

namespace services {

namespace {

// Handlers are copied under the lock and called outside it, so a handler may replace handlers.
template <class Fn>
Fn copied(std::mutex& mutex, const Fn& fn)
{
    // The return value is copied before the guard releases the mutex, so a setter on another
    // thread cannot change fn halfway through.
    const std::lock_guard lock(mutex);
    return fn;
}

}  // namespace

void RewardedAdA::setOnAdLoaded(std::function<void()> handler)
{
    const std::lock_guard lock(mutex_);
    onLoaded_ = std::move(handler);
}

void RewardedAdA::setOnAdFailedToLoad(std::function<void(const AdError&)> handler)
{
    const std::lock_guard lock(mutex_);
    onFailedToLoad_ = std::move(handler);
}

void RewardedAdA::setOnAdOpening(std::function<void()> handler)
{
    const std::lock_guard lock(mutex_);
    onOpening_ = std::move(handler);
}

void RewardedAdA::setOnAdFailedToShow(std::function<void(const AdError&)> handler)
{
    const std::lock_guard lock(mutex_);
    onFailedToShow_ = std::move(handler);
}

void RewardedAdA::setOnUserEarnedReward(std::function<void(const AdReward&)> handler)
{
    const std::lock_guard lock(mutex_);
    onUserEarnedReward_ = std::move(handler);
}

void RewardedAdA::setOnAdClosed(std::function<void()> handler)
{
    const std::lock_guard lock(mutex_);
    onClosed_ = std::move(handler);
}

void RewardedAdA::emitLoaded() const
{
    // The local copy keeps the running handler alive even if it replaces itself. A handler
    // replaced from another thread just after the copy can still be called once more.
    if (const auto fn = copied(mutex_, onLoaded_)) {
        fn();
    }
}

void RewardedAdA::emitFailedToLoad(const AdError& error) const
{
    if (const auto fn = copied(mutex_, onFailedToLoad_)) {
        fn(error);
    }
}

void RewardedAdA::emitOpening() const
{
    if (const auto fn = copied(mutex_, onOpening_)) {
        fn();
    }
}

void RewardedAdA::emitFailedToShow(const AdError& error) const
{
    if (const auto fn = copied(mutex_, onFailedToShow_)) {
        fn(error);
    }
}

void RewardedAdA::emitUserEarnedReward(const AdReward& reward) const
{
    if (const auto fn = copied(mutex_, onUserEarnedReward_)) {
        fn(reward);
    }
}

void RewardedAdA::emitClosed() const
{
    if (const auto fn = copied(mutex_, onClosed_)) {
        fn();
    }
}

}  // namespace services
