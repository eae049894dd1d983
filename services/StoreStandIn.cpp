/*
 * Plays a store inside the process: products are registered, purchases are accepted or refused,
 * and answers are delivered later through calls_. Both initialize() and purchase() only schedule
 * their answer, so callbacks arrive when pump() reaches the due time. purchase() needs a finished
 * initialize() and allows one purchase in flight, guarded by purchasing_. finishPurchase() then
 * takes the next scripted outcome and, for a completed one, builds a receipt signed with
 * receiptKey().
 */
#include "services/StoreStandIn.h"

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "server/StoreReceipt.h"
#include "services/InstallSecret.h"
#include "services/SecureRandom.h"

namespace services {

// The delay queue starts from the world's monotonic clock, the same time base that pump() expects.
StoreStandIn::StoreStandIn(engine::World& world) : world_(world), calls_(world.clock().monotonicSeconds())
{
}

void StoreStandIn::initialize(const std::vector<ProductDefinition>& products, InitializeDone done)
{
    // Definitions are merged by id: a repeated id replaces the earlier definition, and ids from an
    // earlier call stay.
    for (const auto& p : products) {
        defined_[p.id] = p;
    }
    // The failure switch is read when the delay ends, not when initialize() is called, so a switch
    // set or cleared in between still decides the answer.
    calls_.after(initializeSeconds_, [this, done = std::move(done)] {
        const bool ok = !initializeFailure_.has_value();
        if (ok) {
            initialized_ = true;
        }
        if (done) {
            done(ok, ok ? std::string() : *initializeFailure_);
        }
    });
}

// Returns nothing before initialization or for an undefined id. An unavailable product is still
// returned, with available set to false, so callers must check that flag.
std::optional<Product> StoreStandIn::product(const std::string& id) const
{
    const auto it = defined_.find(id);
    if (!initialized_ || it == defined_.end()) {
        return std::nullopt;
    }
    Product p;
    p.id = id;
    p.type = it->second.type;
    const auto price = prices_.find(id);
    p.priceText = price != prices_.end() ? price->second : defaultPriceText_;
    p.available = unavailable_.count(id) == 0;
    return p;
}

std::string StoreStandIn::priceText(const std::string& id) const
{
    const auto p = product(id);
    return p ? p->priceText : std::string();
}

void StoreStandIn::purchase(const std::string& id, PurchaseDone done)
{
    // An empty callback becomes a no-op, so the later steps can call done without testing it.
    if (!done) {
        done = [](const PurchaseResult&) {};
    }
    // The first matching reason wins: a second purchase during a pending one reports
    // ExistingPurchasePending even if its product is also unavailable.
    std::string refusal;
    if (!initialized_) {
        refusal = "PurchasingUnavailable";
    } else if (purchasing_) {
        refusal = "ExistingPurchasePending";
    } else if (const auto p = product(id); !p || !p->available) {
        refusal = "ProductUnavailable";
    }
    if (!refusal.empty()) {
        // Refusals also go through the queue, with zero delay, and leave purchasing_ untouched so
        // that a pending purchase keeps its guard.
        calls_.after(0.0, [id, refusal, done = std::move(done)] { done(failure(id, refusal)); });
        return;
    }
    purchasing_ = true;
    calls_.after(purchaseSeconds_, [this, id, done = std::move(done)] { finishPurchase(id, done); });
}

void StoreStandIn::setPriceText(const std::string& id, const std::string& text)
{
    prices_[id] = text;
}

void StoreStandIn::setUnavailable(const std::string& id, bool unavailable)
{
    if (unavailable) {
        unavailable_.insert(id);
    } else {
        unavailable_.erase(id);
    }
}

void StoreStandIn::queueOutcomes(std::initializer_list<PurchaseStatus> outcomes)
{
    outcomes_.insert(outcomes_.end(), outcomes.begin(), outcomes.end());
}

void StoreStandIn::finishPurchase(const std::string& id, const PurchaseDone& done)
{
    // Cleared before any callback runs, so that done may start the next purchase at once.
    purchasing_ = false;
    // With Cancelled and Failed queued, the first two purchases end so and the third completes.
    // Refused purchases never get here and use up no outcome.
    PurchaseStatus status = PurchaseStatus::Completed;
    if (!outcomes_.empty()) {
        status = outcomes_.front();
        outcomes_.pop_front();
    }
    if (status == PurchaseStatus::Cancelled) {
        PurchaseResult cancelled;
        cancelled.status = PurchaseStatus::Cancelled;
        cancelled.productId = id;
        cancelled.failureReason = "UserCancelled";
        done(cancelled);
        return;
    }
    if (status == PurchaseStatus::Failed) {
        done(failure(id, "PaymentDeclined"));
        return;
    }
    // Without random bytes there is no unique transaction id, so the purchase fails rather than
    // completing with an empty one.
    const auto transaction = SecureRandom::hex(16);
    if (!transaction) {
        done(failure(id, "Unknown"));
        return;
    }
    PurchaseResult result;
    result.status = PurchaseStatus::Completed;
    result.productId = id;
    result.transactionId = *transaction;
    server::StoreReceipt receipt;
    receipt.transactionId = result.transactionId;
    receipt.productId = id;
    receipt.purchaseMillis = world_.clock().wallUtcMilliseconds();
    result.receipt = receipt.sign(receiptKey(world_), "LocalStore");
    // Recorded before done runs, so the callback already finds its own id in
    // completedTransactions().
    completed_.push_back(result.transactionId);
    done(result);
}

// The setting wins over the derived key. Signer and verifier must arrive at the same key, so
// changing the derivation label makes receipts signed earlier fail to verify.
std::string StoreStandIn::receiptKey(engine::World& world)
{
    const std::string set = world.settings().getString("StoreReceiptKey", "");
    if (!set.empty()) {
        return set;
    }
    const auto identity = InstallSecret::loadOrCreate(world.dataFolder(), world.log());
    return identity ? identity->deriveKey("local store receipts") : std::string();
}

PurchaseResult StoreStandIn::failure(const std::string& id, const std::string& reason)
{
    PurchaseResult result;
    result.status = PurchaseStatus::Failed;
    result.productId = id;
    result.failureReason = reason;
    return result;
}

}  // namespace services
