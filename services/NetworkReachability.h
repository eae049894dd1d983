#pragma once
// Whether the device can reach the network.

namespace services {

/// What the device reports about the network.
enum class Reachability {
    NotReachable,
    Reachable,
};

/// Network reachability as the game uses it. Main thread; cheap enough to ask every frame.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;

    /// The current reachability.
    virtual Reachability reachability() const = 0;
};

}  // namespace services
