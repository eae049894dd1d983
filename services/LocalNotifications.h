#pragma once
// The device's local notifications: schedule one, cancel the scheduled or the displayed ones.

#include <string>

#include "engine/core/Math.h"

namespace services {

/// One notification to schedule.
struct LocalNotification {
    /// Seconds from now until it shows (device wall clock). [Limit: negative counts as 0]
    double delaySeconds = 0.0;
    std::string title;
    std::string text;
    /// Resource name of the small icon.
    std::string smallIcon;
    /// Resource name of the large icon.
    std::string largeIcon;
    /// Colour of the small icon.
    engine::Color accentColor = engine::Color::white();
    /// Shows without sound or vibration.
    bool silent = false;
};

/// Local notifications as the game uses them; safe from any thread.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    /// Removes every notification shown on the device.
    virtual void cancelAllDisplayed() = 0;
    /// Drops every notification not yet shown.
    virtual void cancelAllScheduled() = 0;
    /// Schedules a notification; returns its id [> 0], or 0 when the device refuses it.
    virtual int schedule(const LocalNotification& notification) = 0;
};

}  // namespace services
