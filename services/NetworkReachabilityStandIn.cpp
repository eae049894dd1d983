/*
 * Answers reachability in a fixed order: the forced value, then reachable when no probe is set,
 * then the probe.
 */
#include "services/NetworkReachabilityStandIn.h"

namespace services {

Reachability NetworkReachabilityStandIn::reachability() const
{
    if (forced_) {
        return *forced_;
    }
    if (!probe_) {
        return Reachability::Reachable;
    }
    return probe_() ? Reachability::Reachable : Reachability::NotReachable;
}

}  // namespace services
