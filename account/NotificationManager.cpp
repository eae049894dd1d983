/*
 * Runs two independent flows that meet in Schedule. Awake starts the dependency check,
 * OnDependencies subscribes to the push events, and the token event fills pushToken. The routine
 * started by Start polls that field and hands the token to the push service, whose registrar from
 * Awake passes it to the back-end. Update, meanwhile, replaces the pending reminder at intervals
 * once the account exists.
 */
#include "account/NotificationManager.h"

#include "account/ServerInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "services/Backend.h"
#include "services/LocalNotifications.h"
#include "services/PushNotifications.h"
#include "services/Services.h"

namespace {

constexpr int kHourShift = 19;
constexpr int kFirstDayHour = 8;
constexpr int kLastDayHour = 21;
constexpr double kMessageDelaySeconds = 1.0;
const engine::Color kAccentColor{0.0f, 0.6f, 1.0f, 1.0f};

}  // namespace

void NotificationManager::Awake()
{
    services::Services& hub = services::Services::of(world());
    // The callbacks may run after this component is gone, so they hold a Ref and test it instead
    // of using the bare pointer.
    const engine::Ref<NotificationManager> self(this);
    // The registration goes to the back-end without reply handling.
    hub.push().setRegistrar([](const services::PushRegistration& registration, std::function<void(bool)> done) {
        ServerInfo::Backend().registerPushToken(
            registration.token, registration.sendConfirmation, registration.confirmationText,
            [done](const services::BackendReply& reply) { done(reply.succeeded()); });
    });
    hub.push().checkAndFixDependencies([self](services::DependencyStatus status) {
        if (self) {
            self->OnDependencies(status);
        }
    });
    hub.localNotifications().cancelAllDisplayed();
}

void NotificationManager::OnDependencies(services::DependencyStatus status)
{
    // Without an available push service no subscription is made, so pushToken stays empty and
    // RegisterToken keeps waiting; the local reminder in Update still works.
    if (status != services::DependencyStatus::Available) {
        world().log().error(std::string("Notifications: the push service is not available: ") +
                            services::PushNotifications::statusName(status));
        return;
    }
    services::PushNotifications& push = services::Services::of(world()).push();
    const engine::Ref<NotificationManager> self(this);
    tokenSubscription_ = push.subscribeTokenReceived([self](const std::string& token) {
        if (self) {
            self->OnTokenReceived(token);
        }
    });
    messageSubscription_ = push.subscribeMessageReceived([self](const services::PushMessage& message) {
        if (self) {
            self->OnMessageReceived(message);
        }
    });
}

void NotificationManager::Start()
{
    startRoutine(RegisterToken());
}

engine::Routine NotificationManager::RegisterToken()
{
    // Log-in and token may arrive in either order, so both are tested again each frame until they
    // hold together.
    while (!ServerInfo::Backend().isLoggedIn() || pushToken.empty()) {
        co_await engine::WaitNextFrame{};
    }
    services::Services::of(world()).push().registerDeviceToken(pushToken, ConfirmationText);
}

void NotificationManager::Update()
{
    // The frame that finds the account only sets the flag. The next one refreshes at once, because
    // t starts at 0.
    if (!RunUpdate) {
        RunUpdate = ServerInfo::Instance()->m_UserInfo != nullptr;
        return;
    }
    t -= world().clock().deltaTime();
    if (t > 0.0f) {
        return;
    }
    t = RefreshSeconds;
    // The modulo wraps the shifted hour into 0 to 23: server hour 15 gives 34 % 24 = 10, which is
    // day, and server hour 5 gives 0, which is night.
    const int hour = (ServerInfo::ServerTime().Hour() + kHourShift) % 24;
    // Both limits belong to the day, so 21:59 still counts as day and 22:00 as night.
    const bool night = hour < kFirstDayHour || hour > kLastDayHour;
    const ServerInfo* server = ServerInfo::Instance();
    const std::shared_ptr<SC_Common>& common = server->m_UserInfo->Common;
    const bool consent = common && (night ? common->NotificationAgreeNighttime : common->NotificationAgreeDaytime);
    // Cancelling comes before the consent test, so a withdrawn consent also removes the reminder
    // already scheduled, and a granted one never leaves two reminders pending.
    services::Services::of(world()).localNotifications().cancelAllScheduled();
    if (consent) {
        Schedule(ReminderDelaySeconds, ReminderText);
    }
}

void NotificationManager::OnDestroy()
{
    services::PushNotifications& push = services::Services::of(world()).push();
    push.unsubscribe(tokenSubscription_);
    push.unsubscribe(messageSubscription_);
}

void NotificationManager::OnTokenReceived(const std::string& token)
{
    pushToken = token;
}

void NotificationManager::OnMessageReceived(const services::PushMessage& message)
{
    // Only the last data pair counts; a message without data gives an empty text, which still goes
    // to Schedule.
    const std::string text = message.data.empty() ? std::string() : message.data.back().second;
    // RegisterToken passes this same constant along with the token, so the two uses must stay
    // equal for the confirmation to be recognised.
    if (text == ConfirmationText) {
        return;
    }
    Schedule(kMessageDelaySeconds, text);
}

void NotificationManager::Schedule(double delaySeconds, const std::string& text)
{
    services::LocalNotification notification;
    notification.delaySeconds = delaySeconds;
    notification.title = world().device().productName();
    notification.text = text;
    notification.smallIcon = "icon_bell";
    notification.largeIcon = "icon_app";
    notification.accentColor = kAccentColor;
    notification.silent = false;
    // A result of 0 is taken as a refusal; it is logged and not tried again here.
    if (services::Services::of(world()).localNotifications().schedule(notification) == 0) {
        world().log().warning("Notifications: the device refused a local notification");
    }
}
