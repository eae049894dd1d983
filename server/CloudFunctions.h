#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Seasons.h"
#include "server/ServiceConfig.h"
#include "server/StorageTransaction.h"

namespace server {

/// The server-side functions, called by name with a JSON argument on behalf of the logged-in player:
/// "Get_UserInfo", "Set_UserInfo", "Get_Mail", "Take_Mail", "Get_PvPSeasonReward", "Get_SeasonPassData",
/// "Verify_Purchase" ("Use_Coupon",
/// which may ask the outside coupon service between two transactions, is the Service's own).
/// A function's own refusal throws ScriptError; an unknown name throws ServiceError 404.
class CloudFunctions {
public:
    using Json = nlohmann::ordered_json;

    CloudFunctions(const Seasons& seasons, const ServiceConfig& config) : seasons_(seasons), config_(config) {}

    /// Runs function `name` for `playerId` and returns its result.
    Json run(StorageTransaction& tx, const std::string& name, const Json& argument, const std::string& playerId,
             std::int64_t nowMillis) const;

    /// A "Set_UserInfo" save checked and written out before any transaction, so that only its storage
    /// step runs inside one.
    struct SectionSave {
        std::int64_t dataType = 0;
        std::string member;
        /// The section's stored (compact) text.
        std::string text;
        std::optional<std::int64_t> revision;
    };
    /// Checks a "Set_UserInfo" argument; `dataText` is the compact text of its Data when the caller
    /// read it apart (the argument's Data is not read then). Throws ScriptError as run() would.
    SectionSave prepareSave(const Json& argument, std::optional<std::string> dataText) const;
    /// Stores a prepared save for `playerId` unless a newer revision is stored; "Set_UserInfo"'s result.
    Json applySave(StorageTransaction& tx, const SectionSave& save, const std::string& playerId,
                   std::int64_t nowMillis) const;
    /// applySave() with its result as compact JSON text, written without a document.
    std::string applySaveText(StorageTransaction& tx, const SectionSave& save, const std::string& playerId,
                              std::int64_t nowMillis) const;

private:
    /// Whether a save was stored, and the revision its reply names.
    struct SaveOutcome {
        bool saved = false;
        std::optional<std::int64_t> revision;
    };
    SaveOutcome storeSave(StorageTransaction& tx, const SectionSave& save, const std::string& playerId,
                          std::int64_t nowMillis) const;
    Json getUserInfo(StorageTransaction& tx, const std::string& playerId, std::int64_t nowMillis) const;
    Json setUserInfo(StorageTransaction& tx, const Json& argument, const std::string& playerId,
                     std::int64_t nowMillis) const;
    Json getMail(StorageTransaction& tx, const std::string& playerId, std::int64_t nowMillis) const;
    /// {Seq}: removes that mail from the stored Mail member and answers {"Mail": the entry}; refused
    /// (ScriptError "MailNotFound") when the member holds no mail of that Seq.
    Json takeMail(StorageTransaction& tx, const Json& argument, const std::string& playerId,
                  std::int64_t nowMillis) const;
    Json getPvPSeasonReward(StorageTransaction& tx, const std::string& playerId, std::int64_t nowMillis) const;
    Json getSeasonPassData(StorageTransaction& tx, std::int64_t nowMillis) const;
    /// {ProductID, Receipt}: {"Verified": true, "TransactionID"} when the receipt is signed with the
    /// store's key, names that product, the product is sold for real money and the transaction was
    /// never verified before (recorded now, in this call's transaction); else {"Verified": false,
    /// "Reason": "Unreadable", "BadSignature", "NotMoneyProduct", "ProductMismatch" or "AlreadyUsed"}.
    Json verifyPurchase(StorageTransaction& tx, const Json& argument, const std::string& playerId,
                        std::int64_t nowMillis) const;
    bool isMoneyProduct(const std::string& productId) const;

    const Seasons& seasons_;
    const ServiceConfig& config_;
};

}  // namespace server
