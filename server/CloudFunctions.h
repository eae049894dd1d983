#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Seasons.h"
#include "server/StorageTransaction.h"

namespace server {

/// The server-side functions, called by name with a JSON argument on behalf of the logged-in player:
/// "Get_UserInfo", "Set_UserInfo", "Get_Mail", "Take_Mail", "Get_PvPSeasonReward", "Get_SeasonPassData" ("Use_Coupon",
/// which may ask the outside coupon service between two transactions, is the Service's own).
/// A function's own refusal throws ScriptError; an unknown name throws ServiceError 404.
class CloudFunctions {
public:
    using Json = nlohmann::ordered_json;

    explicit CloudFunctions(const Seasons& seasons) : seasons_(seasons) {}

    /// Runs function `name` for `playerId` and returns its result.
    Json run(StorageTransaction& tx, const std::string& name, const Json& argument, const std::string& playerId,
             std::int64_t nowMillis) const;

private:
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

    const Seasons& seasons_;
};

}  // namespace server
