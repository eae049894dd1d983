#pragma once
// The engine's analytics: custom events by name.

#include <string>

namespace services {

/// Analytics as the game uses it.
class Analytics {
public:
    virtual ~Analytics() = default;

    /// Sends the custom event `name`; false when it was not accepted (empty name, analytics off).
    virtual bool customEvent(const std::string& name) = 0;
};

}  // namespace services
