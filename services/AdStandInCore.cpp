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

}  // namespace services
