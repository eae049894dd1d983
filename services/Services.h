#pragma once
// The outside services of one world: each behind its interface, served by its local stand-in unless
// another implementation is put in its place.

#include <memory>

#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace services {

class AdNetworkA;
class AdNetworkAStandIn;
class AdNetworkB;
class AdNetworkBStandIn;
class AdNetworkC;
class AdNetworkCStandIn;
class Analytics;
class AnalyticsStandIn;
class Backend;
class CallbackThread;
class Clipboard;
class ClipboardStandIn;
class GamesSignIn;
class GamesSignInStandIn;
class InAppReview;
class InAppReviewStandIn;
class LinkOpener;
class LinkOpenerStandIn;
class LocalNotifications;
class LocalNotificationsStandIn;
class NetworkReachability;
class NetworkReachabilityStandIn;
class PushNotifications;
class PushNotificationsStandIn;
class Store;
class StoreStandIn;

/// The world's outside services. Every stand-in is made with the hub, so none is created in the middle
/// of a frame; make the hub early (Services::of(world) at start-up). At the start of each frame the hub
/// runs the stand-ins' due events, waits for the callbacks they handed to the worker thread, then hands
/// the queued push events to their subscribers and shows due local notifications.
/// The setters put another implementation in a stand-in's place (null: the stand-in again); the caller
/// keeps it alive while it is in place.
class Services final : public engine::WorldSystem {
public:
    explicit Services(engine::World& world);
    ~Services() override;

    /// The hub of `world`, made on first use.
    static Services& of(engine::World& world);
    /// The hub of the current world.
    static Services& current();

    /// Runs the stand-ins' frame work (see the class comment).
    void onInput() override;

    /// The games sign-in. The stand-in unless replaced.
    GamesSignIn& signIn() const;
    /// Push notifications. The stand-in unless replaced.
    PushNotifications& push() const;
    /// Local notifications. The stand-in unless replaced.
    LocalNotifications& localNotifications() const;
    /// Rewarded-advert network A. The stand-in unless replaced.
    AdNetworkA& adNetworkA() const;
    /// Rewarded-advert network B. The stand-in unless replaced.
    AdNetworkB& adNetworkB() const;
    /// Rewarded-advert network C. The stand-in unless replaced.
    AdNetworkC& adNetworkC() const;
    /// The store for real-money purchases. The stand-in unless replaced.
    Store& store() const;
    /// The in-app review prompt. The stand-in unless replaced.
    InAppReview& review() const;
    /// Analytics. The stand-in unless replaced.
    Analytics& analytics() const;
    /// The clipboard. The stand-in unless replaced.
    Clipboard& clipboard() const;
    /// The opener of outside links (web pages, mail). The stand-in unless replaced.
    LinkOpener& links() const;
    /// Network reachability. The stand-in unless replaced.
    NetworkReachability& reachability() const;
    /// The back-end client: made on first use with the transport the settings choose, unless replaced.
    Backend& backend() const;

    // Replacements (null: the stand-in again); each is used from the next call on.
    /// Puts another games sign-in in place.
    void setSignIn(GamesSignIn* replacement) { signIn_ = replacement; }
    /// Puts other push notifications in place.
    void setPush(PushNotifications* replacement) { push_ = replacement; }
    /// Puts other local notifications in place.
    void setLocalNotifications(LocalNotifications* replacement) { localNotifications_ = replacement; }
    /// Puts another network A in place.
    void setAdNetworkA(AdNetworkA* replacement) { adNetworkA_ = replacement; }
    /// Puts another network B in place.
    void setAdNetworkB(AdNetworkB* replacement) { adNetworkB_ = replacement; }
    /// Puts another network C in place.
    void setAdNetworkC(AdNetworkC* replacement) { adNetworkC_ = replacement; }
    /// Puts another store in place.
    void setStore(Store* replacement) { store_ = replacement; }
    /// Puts another review prompt in place.
    void setReview(InAppReview* replacement) { review_ = replacement; }
    /// Puts other analytics in place.
    void setAnalytics(Analytics* replacement) { analytics_ = replacement; }
    /// Puts another clipboard in place.
    void setClipboard(Clipboard* replacement) { clipboard_ = replacement; }
    /// Puts another link opener in place.
    void setLinks(LinkOpener* replacement) { links_ = replacement; }
    /// Puts another reachability in place.
    void setReachability(NetworkReachability* replacement) { reachability_ = replacement; }
    /// Puts another back-end client in place (a test's own transport).
    void setBackend(Backend* replacement) { backend_ = replacement; }

    // The stand-ins, for their switches and records.
    /// The GamesSignInStandIn (kept even while replaced).
    GamesSignInStandIn& signInStandIn() const { return *signInStandIn_; }
    /// The PushNotificationsStandIn (kept even while replaced).
    PushNotificationsStandIn& pushStandIn() const { return *pushStandIn_; }
    /// The LocalNotificationsStandIn (kept even while replaced).
    LocalNotificationsStandIn& localNotificationsStandIn() const { return *localNotificationsStandIn_; }
    /// The AdNetworkAStandIn (kept even while replaced).
    AdNetworkAStandIn& adNetworkAStandIn() const { return *adNetworkAStandIn_; }
    /// The AdNetworkBStandIn (kept even while replaced).
    AdNetworkBStandIn& adNetworkBStandIn() const { return *adNetworkBStandIn_; }
    /// The AdNetworkCStandIn (kept even while replaced).
    AdNetworkCStandIn& adNetworkCStandIn() const { return *adNetworkCStandIn_; }
    /// The StoreStandIn (kept even while replaced).
    StoreStandIn& storeStandIn() const { return *storeStandIn_; }
    /// The InAppReviewStandIn (kept even while replaced).
    InAppReviewStandIn& reviewStandIn() const { return *reviewStandIn_; }
    /// The AnalyticsStandIn (kept even while replaced).
    AnalyticsStandIn& analyticsStandIn() const { return *analyticsStandIn_; }
    /// The ClipboardStandIn (kept even while replaced).
    ClipboardStandIn& clipboardStandIn() const { return *clipboardStandIn_; }
    /// The LinkOpenerStandIn (kept even while replaced).
    LinkOpenerStandIn& linksStandIn() const { return *linksStandIn_; }
    /// The NetworkReachabilityStandIn (kept even while replaced).
    NetworkReachabilityStandIn& reachabilityStandIn() const { return *reachabilityStandIn_; }

    /// The worker thread that stand-ins call back on.
    CallbackThread& callbackThread() const { return *worker_; }

private:
    std::unique_ptr<CallbackThread> worker_;
    std::unique_ptr<GamesSignInStandIn> signInStandIn_;
    std::unique_ptr<PushNotificationsStandIn> pushStandIn_;
    std::unique_ptr<LocalNotificationsStandIn> localNotificationsStandIn_;
    std::unique_ptr<AdNetworkAStandIn> adNetworkAStandIn_;
    std::unique_ptr<AdNetworkBStandIn> adNetworkBStandIn_;
    std::unique_ptr<AdNetworkCStandIn> adNetworkCStandIn_;
    std::unique_ptr<StoreStandIn> storeStandIn_;
    std::unique_ptr<InAppReviewStandIn> reviewStandIn_;
    std::unique_ptr<AnalyticsStandIn> analyticsStandIn_;
    std::unique_ptr<ClipboardStandIn> clipboardStandIn_;
    std::unique_ptr<LinkOpenerStandIn> linksStandIn_;
    std::unique_ptr<NetworkReachabilityStandIn> reachabilityStandIn_;

    GamesSignIn* signIn_ = nullptr;
    PushNotifications* push_ = nullptr;
    LocalNotifications* localNotifications_ = nullptr;
    AdNetworkA* adNetworkA_ = nullptr;
    AdNetworkB* adNetworkB_ = nullptr;
    AdNetworkC* adNetworkC_ = nullptr;
    Store* store_ = nullptr;
    InAppReview* review_ = nullptr;
    Analytics* analytics_ = nullptr;
    Clipboard* clipboard_ = nullptr;
    LinkOpener* links_ = nullptr;
    NetworkReachability* reachability_ = nullptr;
    Backend* backend_ = nullptr;
    // Made on first use: opening the embedded service's database is left until the game logs in.
    mutable std::unique_ptr<Backend> backendOwned_;
};

}  // namespace services
