#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// A store purchase receipt: JSON text {"Payload": text, "Signature": hex}, the payload the JSON text
/// {"Store", "TransactionID", "ProductID", "PurchaseTime"} and the signature its HMAC-SHA256 under the
/// store's receipt key. The store writes them; the back-end reads them.
class StoreReceipt {
public:
    /// Longest receipt text read, in bytes.
    static constexpr size_t MaxBytes = 4096;

    std::string transactionId;
    std::string productId;
    std::int64_t purchaseMillis = 0;

    /// The signed receipt text of this purchase from store `store`.
    std::string sign(std::string_view key, std::string_view store) const;

    /// Why read() refused a receipt.
    enum class Refusal { Unreadable, BadSignature };
    /// The purchase a receipt text names when it is well formed and its signature matches under `key`
    /// (never with an empty key); else none, with the reason in `refusal`.
    static std::optional<StoreReceipt> read(std::string_view key, std::string_view text, Refusal& refusal);
};

}  // namespace server
