#include "services/Services.h"

#include "engine/core/World.h"
#include "services/AdNetworkAStandIn.h"
#include "services/AdNetworkBStandIn.h"
#include "services/AdNetworkCStandIn.h"
#include "services/AnalyticsStandIn.h"
#include "services/Backend.h"
#include "services/CallbackThread.h"
#include "services/ClipboardStandIn.h"
#include "services/GamesSignInStandIn.h"
#include "services/InAppReviewStandIn.h"
#include "services/LinkOpenerStandIn.h"
#include "services/LocalNotificationsStandIn.h"
#include "services/NetworkReachabilityStandIn.h"
#include "services/PushNotificationsStandIn.h"
#include "services/StoreStandIn.h"

namespace services {

namespace {

template <class T>
T& chosen(T* replacement, T& standIn)
{
    return replacement != nullptr ? *replacement : standIn;
}

}  // namespace

Services::Services(engine::World& world) : engine::WorldSystem(world)
{
    // One reading is shared, so the three advert networks start from the same time.
    const double now = world.clock().monotonicSeconds();
    worker_ = std::make_unique<CallbackThread>(world.log());
    signInStandIn_ = std::make_unique<GamesSignInStandIn>(world);
    pushStandIn_ = std::make_unique<PushNotificationsStandIn>(world, *worker_);
    localNotificationsStandIn_ = std::make_unique<LocalNotificationsStandIn>(world);
    adNetworkAStandIn_ = std::make_unique<AdNetworkAStandIn>(*worker_, now);
    adNetworkBStandIn_ = std::make_unique<AdNetworkBStandIn>(*worker_, now);
    adNetworkCStandIn_ = std::make_unique<AdNetworkCStandIn>(*worker_, now);
    storeStandIn_ = std::make_unique<StoreStandIn>(world);
    reviewStandIn_ = std::make_unique<InAppReviewStandIn>(world);
    analyticsStandIn_ = std::make_unique<AnalyticsStandIn>();
    clipboardStandIn_ = std::make_unique<ClipboardStandIn>();
    linksStandIn_ = std::make_unique<LinkOpenerStandIn>(world);
    reachabilityStandIn_ = std::make_unique<NetworkReachabilityStandIn>();
}

Services::~Services()
{
    // The worker goes first: no callback may run into a stand-in that is being taken down.
    worker_.reset();
    backendOwned_.reset();
}

Services& Services::of(engine::World& world)
{
    return world.system<Services>();
}

Services& Services::current()
{
    return of(engine::World::current());
}

void Services::onInput()
{
    engine::World& w = world();
    const double now = w.clock().monotonicSeconds();
    signInStandIn_->pump(now);
    storeStandIn_->pump(now);
    reviewStandIn_->pump(now);
    adNetworkAStandIn_->pump(now);
    adNetworkBStandIn_->pump(now);
    adNetworkCStandIn_->pump(now);
    pushStandIn_->pump(now);
    // Callbacks handed to the worker this frame (and any queued from elsewhere) are done before the
    // frame goes on, so what they report is there for this frame's updates.
    worker_->waitIdle();
    // Reads the pointers instead of calling backend(), which would create the client in the first
    // frame even if nothing had asked for it.
    if (Backend* client = backend_ != nullptr ? backend_ : backendOwned_.get()) {
        client->frameStarts();
    }
    // Comes after waitIdle(), so push events queued by the worker in this frame go out in this
    // frame.
    pushStandIn_->drain();
    // Takes wall-clock UTC milliseconds, unlike the monotonic seconds passed to the pumps above.
    localNotificationsStandIn_->pump(w.clock().wallUtcMilliseconds());
    linksStandIn_->pump();
}

GamesSignIn& Services::signIn() const { return chosen<GamesSignIn>(signIn_, *signInStandIn_); }
PushNotifications& Services::push() const { return chosen<PushNotifications>(push_, *pushStandIn_); }
LocalNotifications& Services::localNotifications() const
{
    return chosen<LocalNotifications>(localNotifications_, *localNotificationsStandIn_);
}
AdNetworkA& Services::adNetworkA() const { return chosen<AdNetworkA>(adNetworkA_, *adNetworkAStandIn_); }
AdNetworkB& Services::adNetworkB() const { return chosen<AdNetworkB>(adNetworkB_, *adNetworkBStandIn_); }
AdNetworkC& Services::adNetworkC() const { return chosen<AdNetworkC>(adNetworkC_, *adNetworkCStandIn_); }
Store& Services::store() const { return chosen<Store>(store_, *storeStandIn_); }
InAppReview& Services::review() const { return chosen<InAppReview>(review_, *reviewStandIn_); }
Analytics& Services::analytics() const { return chosen<Analytics>(analytics_, *analyticsStandIn_); }
Clipboard& Services::clipboard() const { return chosen<Clipboard>(clipboard_, *clipboardStandIn_); }
LinkOpener& Services::links() const { return chosen<LinkOpener>(links_, *linksStandIn_); }
NetworkReachability& Services::reachability() const
{
    return chosen<NetworkReachability>(reachability_, *reachabilityStandIn_);
}

Backend& Services::backend() const
{
    if (backend_ != nullptr) {
        return *backend_;
    }
    // Once made, the client is kept while a replacement is in place, so setBackend(nullptr) brings
    // back the same one.
    if (!backendOwned_) {
        backendOwned_ = std::make_unique<Backend>(world());
    }
    return *backendOwned_;
}

}  // namespace services
