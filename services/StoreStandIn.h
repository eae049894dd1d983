#pragma once
// The local stand-in of the store.

#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/DelayedCalls.h"
#include "services/Store.h"

namespace engine {
class World;
}

namespace services {

/// A store on this machine: every defined product is for sale at its set price text (or the default
/// one) unless marked unavailable; a purchase ends after a delay as the script says (completed by
/// default), and a completed one carries a receipt with a new transaction id, signed with the store's
/// receipt key (server::StoreReceipt), which the back-end checks.
class StoreStandIn final : public Store {
public:
    explicit StoreStandIn(engine::World& world);

    void initialize(const std::vector<ProductDefinition>& products, InitializeDone done) override;
    bool isInitialized() const override { return initialized_; }
    std::optional<Product> product(const std::string& id) const override;
    std::string priceText(const std::string& id) const override;
    void purchase(const std::string& id, PurchaseDone done) override;

    /// The price text the store shows for a product.
    void setPriceText(const std::string& id, const std::string& text);
    /// The price text of products without one of their own ("₩1,000" unless set).
    void setDefaultPriceText(const std::string& text) { defaultPriceText_ = text; }
    /// Marks a product as not sold (or sold again).
    void setUnavailable(const std::string& id, bool unavailable = true);
    /// Fault switch: while set, initialize() fails with this error.
    void setInitializeFailure(std::optional<std::string> error) { initializeFailure_ = std::move(error); }
    /// Script: the next purchases end so, in order (completed once the queue is empty).
    void queueOutcomes(std::initializer_list<PurchaseStatus> outcomes);
    /// Seconds from purchase() to its end (1 unless set). [Limit: >= 0]
    void setPurchaseDelay(double seconds) { purchaseSeconds_ = seconds; }
    /// The transaction ids of completed purchases, oldest first.
    const std::vector<std::string>& completedTransactions() const { return completed_; }

    /// The key the stand-in signs receipts with: the setting "StoreReceiptKey", else a key derived
    /// from this install's secret (empty when neither can be had). The embedded back-end verifies with
    /// it unless its own "PurchaseReceiptKey" is set.
    static std::string receiptKey(engine::World& world);

    /// Runs the answers due at `now` (monotonic seconds). Called by Services each frame.
    void pump(double now) { calls_.pump(now); }

private:
    void finishPurchase(const std::string& id, const PurchaseDone& done);
    static PurchaseResult failure(const std::string& id, const std::string& reason);

    engine::World& world_;
    DelayedCalls calls_;
    std::map<std::string, ProductDefinition, std::less<>> defined_;
    std::map<std::string, std::string, std::less<>> prices_;
    std::set<std::string, std::less<>> unavailable_;
    std::deque<PurchaseStatus> outcomes_;
    std::optional<std::string> initializeFailure_;
    std::string defaultPriceText_ = "\xE2\x82\xA9" "1,000";
    std::vector<std::string> completed_;
    double initializeSeconds_ = 0.2;
    double purchaseSeconds_ = 1.0;
    bool initialized_ = false;
    bool purchasing_ = false;
};

}  // namespace services
