#pragma once
// The local stand-in of push notifications.

#include <memory>
#include <string>
#include <vector>

#include "services/PushNotifications.h"

namespace engine {
class World;
}

namespace services {

class CallbackThread;

/// Push notifications on this machine. As on a phone, the token and message events arrive on a
/// background thread (the services' worker, or any thread through deliverToken / deliverMessage);
/// the stand-in queues them and calls the subscribers on the main thread, in arrival order, at the
/// start of the next frame. A device token is made once a token handler subscribes while the
/// dependencies are available; it is never logged. A registration whose back-end stored it and asked
/// for confirmation is answered by a confirmation push carrying the text under the key "message".
class PushNotificationsStandIn final : public PushNotifications {
public:
    PushNotificationsStandIn(engine::World& world, CallbackThread& worker);
    ~PushNotificationsStandIn() override;

    void checkAndFixDependencies(DependencyDone done) override;
    int subscribeTokenReceived(TokenHandler handler) override;
    int subscribeMessageReceived(MessageHandler handler) override;
    void unsubscribe(int id) override;
    void registerDeviceToken(const std::string& token, const std::string& confirmationText) override;
    void setRegistrar(PushRegistrar registrar) override;

    /// Switch: what the dependency check answers (Available unless set).
    void setDependencyStatus(DependencyStatus status);
    /// The phone's push service hands over a (new) device token; any thread.
    void deliverToken(const std::string& token);
    /// The phone's push service hands over a message; any thread.
    void deliverMessage(const PushMessage& message);
    /// The device token made so far, or empty.
    std::string token() const;
    /// Every registration asked for, oldest first.
    std::vector<PushRegistration> registrations() const;
    /// Seconds of the stand-in's steps: dependency check 0.1, token 0.5, confirmation push 0.5.
    void setDelays(double checkSeconds, double tokenSeconds, double confirmationSeconds);

    /// Runs the stand-in's due steps at `now` (monotonic seconds); may hand work to the worker.
    void pump(double now);
    /// Calls the subscribers for everything queued so far. Main thread; called by Services each frame.
    void drain();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace services
