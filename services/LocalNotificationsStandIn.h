#pragma once
// The local stand-in of the device's local notifications.

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

#include "services/LocalNotifications.h"

namespace engine {
class World;
}

namespace services {

/// A notification in the stand-in's schedule or on its display.
struct ScheduledNotification {
    int id = 0;
    LocalNotification notification;
    /// When it falls due, in milliseconds since 1970 UTC on the world's wall clock.
    std::int64_t dueUtcMilliseconds = 0;
};

/// Keeps the schedule in memory; each frame, a notification whose time has come on the world's
/// wall clock moves to the display list and writes one log line. Delays count from the wall clock
/// at the start of the frame (so scheduling never reads the clock off the main thread).
class LocalNotificationsStandIn final : public LocalNotifications {
public:
    explicit LocalNotificationsStandIn(engine::World& world);

    void cancelAllDisplayed() override;
    void cancelAllScheduled() override;
    int schedule(const LocalNotification& notification) override;

    /// Fault switch: while false (the player denied notifications) schedule() refuses.
    void setPermitted(bool permitted);
    /// The notifications waiting, earliest first.
    std::vector<ScheduledNotification> scheduled() const;
    /// The notifications shown and not cancelled, in the order they showed.
    std::vector<ScheduledNotification> displayed() const;

    /// Shows what is due at `nowUtcMilliseconds`. Main thread; called by Services each frame.
    void pump(std::int64_t nowUtcMilliseconds);

private:
    engine::World& world_;
    mutable std::mutex mutex_;
    std::vector<ScheduledNotification> scheduled_;
    std::vector<ScheduledNotification> displayed_;
    std::atomic<std::int64_t> nowMs_ = 0;
    // The due time of the first of scheduled_ (none: the largest value), written under the lock:
    // a pump before it takes no lock.
    std::atomic<std::int64_t> firstDueMs_ = std::numeric_limits<std::int64_t>::max();
    int nextId_ = 1;
    bool permitted_ = true;
};

}  // namespace services
