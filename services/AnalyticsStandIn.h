#pragma once
// The local stand-in of analytics: records the events.

#include <mutex>
#include <string>
#include <vector>

#include "services/Analytics.h"

namespace services {

/// Keeps every accepted event name in order. Thread-safe.
class AnalyticsStandIn final : public Analytics {
public:
    bool customEvent(const std::string& name) override;

    /// Fault switch: while false (analytics off), nothing is accepted.
    void setEnabled(bool enabled);
    /// The accepted event names, oldest first.
    std::vector<std::string> events() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    bool enabled_ = true;
};

}  // namespace services
