/*
 * Turns each scripted outcome into timed events in calls_, which pump() runs when due; deliver()
 * then carries callbacks to the game inline or through the worker.
 */
#include "services/AdStandInCore.h"

#include "services/CallbackThread.h"

namespace services {

AdStandInCore::AdStandInCore(CallbackThread& worker, double now) : worker_(worker), calls_(now)
{
}

AdTimings AdStandInCore::timings() const
{
    const std::lock_guard lock(mutex_);
    return timings_;
}

void AdStandInCore::setTimings(const AdTimings& timings)
{
    const std::lock_guard lock(mutex_);
    timings_ = timings;
}

void AdStandInCore::deliver(std::function<void()> callback)
{
    if (!callback) {
        return;
    }
    if (delivery() == CallbackDelivery::MainThread) {
        callback();
        return;
    }
    worker_.post(std::move(callback));
}

void AdStandInCore::playNext(std::function<void()> opening, std::function<void(AdOutcome)> finish)
{
    // Outcome and timings are taken now, so later script or timing changes leave this advert
    // alone.
    const AdOutcome outcome = script_.nextOutcome();
    const AdTimings times = timings();
    if (outcome == AdOutcome::Failed) {
        calls_.after(times.failSeconds, [finish = std::move(finish)] { finish(AdOutcome::Failed); });
        return;
    }
    calls_.after(0.0, std::move(opening));
    // Both delays start at this request: with default timings a skipped advert opens after 0.0
    // seconds and finishes after 2.0.
    const double length = outcome == AdOutcome::Watched ? times.advertSeconds : times.skipSeconds;
    calls_.after(length, [finish = std::move(finish), outcome] { finish(outcome); });
}

}  // namespace services
