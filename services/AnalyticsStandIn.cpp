/*
 * Keeps accepted event names in memory, with one mutex guarding the list and the on/off switch.
 */
#include "services/AnalyticsStandIn.h"

namespace services {

bool AnalyticsStandIn::customEvent(const std::string& name)
{
    const std::lock_guard lock(mutex_);
    if (!enabled_ || name.empty()) {
        return false;
    }
    events_.push_back(name);
    return true;
}

void AnalyticsStandIn::setEnabled(bool enabled)
{
    const std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

std::vector<std::string> AnalyticsStandIn::events() const
{
    const std::lock_guard lock(mutex_);
    // Copied under the lock, so later events never change the caller's list.
    return events_;
}

}  // namespace services
