/*
 * Imitates a push service with timed steps and an event queue. pump() runs the steps that are due;
 * token and confirmation steps then go through the worker, which pushes an event, and drain()
 * hands queued events to the subscribers. All state sits in Shared, which delayed work reaches
 * through weak pointers, so work that comes due after the owner is gone does nothing. Its mutex is
 * not recursive, so callbacks and the registrar are called with it released.
 */
#include "services/PushNotificationsStandIn.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "engine/core/World.h"
#include "services/CallbackThread.h"
#include "services/DelayedCalls.h"
#include "services/SecureRandom.h"

namespace services {

// Everything that background threads and late back-end answers reach; shared so none outlives it.
struct PushNotificationsStandIn::Shared {
    // Both kinds of subscriber share one list and one id counter, so unsubscribe() needs only the
    // id. The function of the other kind stays empty, and drain() skips it.
    struct Handler {
        int id = 0;
        TokenHandler onToken;
        MessageHandler onMessage;
    };
    struct Event {
        bool isToken = false;
        std::string token;
        PushMessage message;
        // 0 addresses every token handler, which is free for this use because ids start at 1.
        int onlyHandler = 0;  // a token repeated for one new subscriber
    };

    Shared(engine::World& w, CallbackThread& t) : world(w), worker(t), calls(w.clock().monotonicSeconds()) {}

    engine::World& world;
    CallbackThread& worker;
    DelayedCalls calls;
    mutable std::mutex mutex;
    std::deque<Event> queue;
    std::vector<Handler> handlers;
    int nextId = 1;
    DependencyStatus status = DependencyStatus::Available;
    std::string token;
    bool tokenRequested = false;
    PushRegistrar registrar;
    std::vector<PushRegistration> registrations;
    double checkSeconds = 0.1;
    double tokenSeconds = 0.5;
    double confirmationSeconds = 0.5;

    void push(Event event)
    {
        // The token is stored and its event queued under one lock, so subscribeTokenReceived()
        // cannot see the new token without its event.
        const std::lock_guard lock(mutex);
        if (event.isToken) {
            token = event.token;
        }
        queue.push_back(std::move(event));
    }

    bool subscribed(int id) const
    {
        const std::lock_guard lock(mutex);
        return std::any_of(handlers.begin(), handlers.end(), [id](const Handler& h) { return h.id == id; });
    }

    // The phone's service raises `work` on its own thread after `seconds`.
    static void fromBackground(const std::shared_ptr<Shared>& self, double seconds, std::function<void(Shared&)> work)
    {
        // calls is a member of Shared, so a strong pointer held in a pending call would keep
        // Shared alive through itself.
        const std::weak_ptr<Shared> weak = self;
        self->calls.after(seconds, [weak, work = std::move(work)] {
            if (const auto alive = weak.lock()) {
                // The worker may run this much later, so it also gets only the weak pointer and
                // checks again.
                alive->worker.post([weak, work] {
                    if (const auto again = weak.lock()) {
                        work(*again);
                    }
                });
            }
        });
    }
};

PushNotificationsStandIn::PushNotificationsStandIn(engine::World& world, CallbackThread& worker)
    : shared_(std::make_shared<Shared>(world, worker))
{
}

PushNotificationsStandIn::~PushNotificationsStandIn() = default;

void PushNotificationsStandIn::checkAndFixDependencies(DependencyDone done)
{
    double seconds = 0.0;
    {
        const std::lock_guard lock(shared_->mutex);
        seconds = shared_->checkSeconds;
    }
    const std::weak_ptr<Shared> weak = shared_;
    shared_->calls.after(seconds, [weak, done = std::move(done)] {
        const auto alive = weak.lock();
        if (!alive || !done) {
            return;
        }
        // The status is read when the step falls due, not when the check was asked for, so a
        // setDependencyStatus() in between counts.
        DependencyStatus status = DependencyStatus::UnavailableOther;
        {
            const std::lock_guard lock(alive->mutex);
            status = alive->status;
        }
        done(status);
    });
}

int PushNotificationsStandIn::subscribeTokenReceived(TokenHandler handler)
{
    int id = 0;
    bool makeToken = false;
    double seconds = 0.0;
    {
        const std::lock_guard lock(shared_->mutex);
        id = shared_->nextId++;
        shared_->handlers.push_back({id, std::move(handler), {}});
        // A token event for everyone that is still queued will reach the new handler too, since
        // drain() reads the handler list at delivery. Queuing a repeat as well would call it twice
        // with the same token.
        const bool tokenQueued = std::any_of(shared_->queue.begin(), shared_->queue.end(), [](const Shared::Event& e) {
            return e.isToken && e.onlyHandler == 0;
        });
        if (!shared_->token.empty() && !tokenQueued) {
            // The token was already delivered, so only the new subscriber gets it: with id 3,
            // handlers 1 and 2 are not called again.
            shared_->queue.push_back({true, shared_->token, {}, id});
        } else if (!shared_->tokenRequested && shared_->status == DependencyStatus::Available) {
            // Set before the delay starts, so a second subscriber arriving before the token exists
            // does not cause another one.
            shared_->tokenRequested = true;
            makeToken = true;
            seconds = shared_->tokenSeconds;
        }
    }
    if (makeToken) {
        Shared::fromBackground(shared_, seconds, [](Shared& s) {
            if (const auto made = SecureRandom::hex(32)) {
                s.push({true, *made, {}, 0});
            } else {
                s.world.log().error("PushNotifications: no random numbers for a device token");
            }
        });
    }
    return id;
}

int PushNotificationsStandIn::subscribeMessageReceived(MessageHandler handler)
{
    const std::lock_guard lock(shared_->mutex);
    const int id = shared_->nextId++;
    shared_->handlers.push_back({id, {}, std::move(handler)});
    return id;
}

void PushNotificationsStandIn::unsubscribe(int id)
{
    const std::lock_guard lock(shared_->mutex);
    auto& list = shared_->handlers;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Shared::Handler& h) { return h.id == id; }),
               list.end());
}

void PushNotificationsStandIn::registerDeviceToken(const std::string& token, const std::string& confirmationText)
{
    // An empty confirmation text means that no confirmation push is asked for.
    PushRegistration registration{token, !confirmationText.empty(), confirmationText};
    PushRegistrar registrar;
    double seconds = 0.0;
    {
        const std::lock_guard lock(shared_->mutex);
        // Recorded before the registrar is looked at, so registrations() also lists requests made
        // while none was wired.
        shared_->registrations.push_back(registration);
        registrar = shared_->registrar;
        seconds = shared_->confirmationSeconds;
    }
    if (!registrar) {
        shared_->world.log().warning("PushNotifications: no back-end is wired for the device token registration");
        return;
    }
    const std::weak_ptr<Shared> weak = shared_;
    // The answer may come on any thread and after this object is gone. The delay was read at
    // registration, so a later setDelays() does not change it.
    registrar(registration, [weak, seconds, registration](bool stored) {
        const auto alive = weak.lock();
        if (!alive || !stored || !registration.sendConfirmation) {
            return;
        }
        Shared::fromBackground(alive, seconds, [text = registration.confirmationText](Shared& s) {
            s.push({false, {}, PushMessage{{{"message", text}}, "backend"}, 0});
        });
    });
}

void PushNotificationsStandIn::setRegistrar(PushRegistrar registrar)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->registrar = std::move(registrar);
}

void PushNotificationsStandIn::setDependencyStatus(DependencyStatus status)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->status = status;
}

// Replaces the stored token as well, so later subscribers are given this one.
void PushNotificationsStandIn::deliverToken(const std::string& token)
{
    shared_->push({true, token, {}, 0});
}

void PushNotificationsStandIn::deliverMessage(const PushMessage& message)
{
    shared_->push({false, {}, message, 0});
}

std::string PushNotificationsStandIn::token() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->token;
}

std::vector<PushRegistration> PushNotificationsStandIn::registrations() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->registrations;
}

// Affects only steps started afterwards; those already waiting keep their delay.
void PushNotificationsStandIn::setDelays(double checkSeconds, double tokenSeconds, double confirmationSeconds)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->checkSeconds = checkSeconds;
    shared_->tokenSeconds = tokenSeconds;
    shared_->confirmationSeconds = confirmationSeconds;
}

// The time must be on the same monotonic scale as the clock reading that calls was constructed
// with.
void PushNotificationsStandIn::pump(double now)
{
    shared_->calls.pump(now);
}

void PushNotificationsStandIn::drain()
{
    std::unique_lock queueLock(shared_->mutex);
    if (shared_->queue.empty()) {
        return;  // most frames: no list is made or handed over
    }
    std::deque<Shared::Event> events;
    // Taking the whole queue lets handlers cause new events without deadlock; those wait for the
    // next drain(), so this loop always has an end.
    events.swap(shared_->queue);
    queueLock.unlock();
    for (const auto& event : events) {
        std::vector<Shared::Handler> handlers;
        {
            // Copied afresh for each event, so a handler subscribed during one event can receive
            // the later ones, and changes to the list do not disturb the loop.
            const std::lock_guard lock(shared_->mutex);
            handlers = shared_->handlers;
        }
        for (const auto& handler : handlers) {
            if (event.onlyHandler != 0 && handler.id != event.onlyHandler) {
                continue;
            }
            // The copy may be out of date: if handler 1 unsubscribes handler 2 during this event,
            // handler 2 must not be called any more.
            if (!shared_->subscribed(handler.id)) {
                continue;
            }
            if (event.isToken && handler.onToken) {
                handler.onToken(event.token);
            } else if (!event.isToken && handler.onMessage) {
                handler.onMessage(event.message);
            }
        }
    }
}

}  // namespace services
