#pragma once
// The platform's push notifications: a dependency check, the device token and incoming messages,
// and the registration of the token with the back-end.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace services {

/// Result of the push service's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// One push message: its data is a list of key/value texts, in the order sent.
struct PushMessage {
    std::vector<std::pair<std::string, std::string>> data;
    std::string from;
};

/// A device token registration as the back-end takes it.
struct PushRegistration {
    /// The device's push token (a credential of the device: never log it).
    std::string token;
    /// Ask the back-end for a confirmation push.
    bool sendConfirmation = false;
    /// The confirmation push's text.
    std::string confirmationText;
};

/// Hands a registration to the back-end; `done` receives whether the back-end stored it and may be
/// called on any thread. Wired by the game to its back-end client.
using PushRegistrar = std::function<void(const PushRegistration& registration, std::function<void(bool stored)> done)>;

/// Push notifications as the game uses them. Subscribers are called on the main thread.
class PushNotifications {
public:
    using DependencyDone = std::function<void(DependencyStatus status)>;
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    virtual ~PushNotifications() = default;

    /// The status's name as the log shows it ("Available", "UnavailableMissing", ...).
    static const char* statusName(DependencyStatus status);

    /// Checks (and where it can, fixes) what the push service needs; `done` gets the status later.
    virtual void checkAndFixDependencies(DependencyDone done) = 0;
    /// Adds a token handler; returns its id [> 0]. The device token follows once it is known.
    virtual int subscribeTokenReceived(TokenHandler handler) = 0;
    /// Adds a message handler; returns its id [> 0].
    virtual int subscribeMessageReceived(MessageHandler handler) = 0;
    /// Removes a handler of either kind; unknown ids are ignored.
    virtual void unsubscribe(int id) = 0;
    /// Registers the device token with the back-end through the wired registrar, asking for a
    /// confirmation push with `confirmationText` when it is not empty. No answer is given.
    virtual void registerDeviceToken(const std::string& token, const std::string& confirmationText) = 0;
    /// Wires the back-end's registration call.
    virtual void setRegistrar(PushRegistrar registrar) = 0;
};

}  // namespace services
