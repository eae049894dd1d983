#pragma once
// The device's notifications: the push token's registration with the back-end, push messages shown
// as local notifications, and the local reminder kept ten hours ahead.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace services {
struct PushMessage;
enum class DependencyStatus;
}  // namespace services

/// Placed in a scene; waits by itself for the log-in and the live account. The push service's events
/// reach it on the main thread through the push service's queue (its token and messages are raised
/// on a background thread).
class NotificationManager : public engine::Component {
public:
    /// The reminder's delay: 10 hours, in seconds.
    static constexpr double ReminderDelaySeconds = 10.0 * 3600.0;
    /// Seconds of game time between two refreshes of the reminder.
    static constexpr float RefreshSeconds = 60.0f;
    /// The reminder's text.
    static constexpr const char* ReminderText = "많은 보상이 영웅님을 기다리고 있습니다.\n지금 확인해보세요!!";
    /// The confirmation push's text; such a push shows nothing.
    static constexpr const char* ConfirmationText = "Push notifications registered successfully";

    /// The device's push token; empty until the token event.
    std::string pushToken;
    /// True from the first frame at which the live account exists.
    bool RunUpdate = false;
    /// Seconds of game time until the next refresh of the reminder.
    float t = 0.0f;

    /// Asks the push service to check its dependencies (then subscribes to its token and message
    /// events) and cancels every displayed notification.
    void Awake() override;
    /// Starts the registration routine.
    void Start() override;
    /// The reminder refresh: every 60 s of game time, cancels every scheduled notification and, when
    /// the consent for the hour applies (server hour + 19: 8 to 21 day, else night), schedules the
    /// reminder 10 hours ahead.
    void Update() override;
    void OnDestroy() override;

    /// The token event: stores the token.
    void OnTokenReceived(const std::string& token);
    /// The message event: the last data value becomes a local notification 1 s later, except the
    /// confirmation push.
    void OnMessageReceived(const services::PushMessage& message);

private:
    void OnDependencies(services::DependencyStatus status);
    engine::Routine RegisterToken();
    void Schedule(double delaySeconds, const std::string& text);

    int tokenSubscription_ = 0;
    int messageSubscription_ = 0;
};
