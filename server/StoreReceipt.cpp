/*
 * Signs purchase receipts and reads them back. The payload is JSON text carried as a string inside
 * the outer JSON object, and the signature covers exactly those bytes, so neither side needs a
 * canonical form. Reading works inwards: size, outer object, signature, and then the payload,
 * which is parsed only once its signature matches.
 */
#include "server/StoreReceipt.h"

#include <nlohmann/json.hpp>

#include "server/Secrets.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

const std::string* textMember(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::string StoreReceipt::sign(std::string_view key, std::string_view store) const
{
    Json payload;
    payload["Store"] = store;
    payload["TransactionID"] = transactionId;
    payload["ProductID"] = productId;
    payload["PurchaseTime"] = purchaseMillis;
    const std::string text = payload.dump();
    Json receipt;
    receipt["Payload"] = text;
    receipt["Signature"] = Secrets::hmacHex(key, text);
    return receipt.dump();
}

std::optional<StoreReceipt> StoreReceipt::read(std::string_view key, std::string_view text, Refusal& refusal)
{
    // Set ahead of each stage so that a bare return reports the right reason. It also stays
    // Unreadable on success, so callers must test the result first.
    refusal = Refusal::Unreadable;
    if (text.size() > MaxBytes) {
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    const Json receipt = Json::parse(text, nullptr, false);
    if (receipt.is_discarded() || !receipt.is_object()) {
        return std::nullopt;
    }
    const std::string* payloadText = textMember(receipt, "Payload");
    const std::string* signature = textMember(receipt, "Signature");
    if (payloadText == nullptr || signature == nullptr) {
        return std::nullopt;
    }
    refusal = Refusal::BadSignature;
    if (key.empty() || !Secrets::sameText(Secrets::hmacHex(key, *payloadText), *signature)) {
        return std::nullopt;
    }
    refusal = Refusal::Unreadable;
    const Json payload = Json::parse(*payloadText, nullptr, false);
    if (payload.is_discarded() || !payload.is_object()) {
        return std::nullopt;
    }
    const std::string* transaction = textMember(payload, "TransactionID");
    const std::string* product = textMember(payload, "ProductID");
    const auto time = payload.find("PurchaseTime");
    // An empty transaction id is refused while an empty product id passes; a time written as 1.0
    // is not an integer and is refused.
    if (transaction == nullptr || transaction->empty() || product == nullptr || time == payload.end() ||
        !time->is_number_integer()) {
        return std::nullopt;
    }
    StoreReceipt result;
    result.transactionId = *transaction;
    result.productId = *product;
    result.purchaseMillis = time->get<std::int64_t>();
    return result;
}

}  // namespace server
