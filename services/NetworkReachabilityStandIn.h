#pragma once
// The local stand-in of network reachability: a probe of the back-end's transport.

#include <functional>
#include <optional>

#include "services/NetworkReachability.h"

namespace services {

/// Tells whether the back-end's transport can be reached; wired to the back-end client. Called on the
/// main thread whenever reachability is asked, so it must be cheap and must not block (report the
/// transport's last known state).
using BackendProbe = std::function<bool()>;

/// Reachable when the probe says so (or when none is wired: the embedded back-end is always there);
/// a switch forces either answer for tests.
class NetworkReachabilityStandIn final : public NetworkReachability {
public:
    Reachability reachability() const override;

    /// Wires the back-end transport's probe; empty: none.
    void setProbe(BackendProbe probe) { probe_ = std::move(probe); }
    /// Switch: forces the answer; nothing: the probe decides.
    void setForced(std::optional<Reachability> forced) { forced_ = forced; }

private:
    BackendProbe probe_;
    std::optional<Reachability> forced_;
};

}  // namespace services
