#pragma once
// The platform's store for purchases with real money.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

/// How a product is sold.
enum class ProductType { Consumable, NonConsumable, Subscription };

/// A product the game offers, by its store identifier.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

/// A product as the store knows it.
struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    /// The price as the store shows it to this player ("₩1,200").
    std::string priceText;
    /// False when the store does not sell it.
    bool available = false;
};

/// How a purchase ended.
enum class PurchaseStatus {
    Completed,  ///< paid; the receipt is set and the product may be granted
    Cancelled,  ///< the player cancelled; grant nothing
    Failed,     ///< the store refused or failed; grant nothing
};

/// The end of one purchase.
struct PurchaseResult {
    PurchaseStatus status = PurchaseStatus::Failed;
    std::string productId;
    /// Set when completed: unique per purchase.
    std::string transactionId;
    /// Set when completed: the store's receipt (JSON text).
    std::string receipt;
    /// Set when failed: why ("ProductUnavailable", "PurchasingUnavailable", "ExistingPurchasePending", ...).
    std::string failureReason;
};

/// The store as the game uses it. Main thread; answers come in a later frame.
class Store {
public:
    using InitializeDone = std::function<void(bool ok, const std::string& error)>;
    using PurchaseDone = std::function<void(const PurchaseResult& result)>;

    virtual ~Store() = default;

    /// Fetches the catalogue for the products; `done` tells whether the store can sell.
    virtual void initialize(const std::vector<ProductDefinition>& products, InitializeDone done) = 0;
    /// True once initialize() succeeded.
    virtual bool isInitialized() const = 0;
    /// The product by store identifier, once initialised and when it was defined.
    virtual std::optional<Product> product(const std::string& id) const = 0;
    /// The product's price text, or empty when unknown.
    virtual std::string priceText(const std::string& id) const = 0;
    /// Buys one product; `done` runs exactly once with its end. One purchase at a time.
    virtual void purchase(const std::string& id, PurchaseDone done) = 0;
};

}  // namespace services
