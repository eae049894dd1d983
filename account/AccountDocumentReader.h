#pragma once
// Reads the account document and its section twins from JSON.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "account/SC_UserInfo_ServerRead.h"

/// Reads the wire twins. Members are matched by name, in any order; a missing member keeps the
/// twin's initial value and a missing (or null) section stays null. A member of the wrong kind (a
/// text where a number belongs, a number outside its type's range, an unreadable date-time, an
/// enumeration name that is no value) also keeps its initial value, with one error line naming it:
/// another player's document is not trusted. Enumerations are read by name or by number. Every
/// chapter reward reads as taken (GetReward true).
class AccountDocumentReader {
public:
    AccountDocumentReader() = delete;

    /// The document of a JSON text; nothing (and an error line) for a text that is not a JSON object.
    static std::optional<SC_UserInfo_ServerRead> ReadText(std::string_view text);
    /// The document of a JSON value; a value that is not an object reads as an empty document.
    static SC_UserInfo_ServerRead Read(const nlohmann::ordered_json& document);

    /// One section's twin from its JSON value (the Data of a save, a member of the document).
    static SC_Common_ServerRead ReadCommon(const nlohmann::ordered_json& value);
    static SC_UserInfo_ServerRead::PCList ReadPC(const nlohmann::ordered_json& value);
    static SC_UserInfo_ServerRead::EquipmentMap ReadEquipment(const nlohmann::ordered_json& value);
    static SC_UserInfo_ServerRead::RelicMap ReadRelics(const nlohmann::ordered_json& value);
    static SC_Mission_ServerRead ReadMissions(const nlohmann::ordered_json& value);
    /// Also the mail list of the back-end's mail call.
    static SC_UserInfo_ServerRead::MailList ReadMail(const nlohmann::ordered_json& value);
    static SC_Inventory_ServerRead ReadInventory(const nlohmann::ordered_json& value);
    static SC_UserInfo_ServerRead::AdventureMap ReadAdventure(const nlohmann::ordered_json& value);
    static SC_SeasonPass_ServerRead ReadSeasonPass(const nlohmann::ordered_json& value);
    static SC_UserInfo_ServerRead::ChapterRewardList ReadChapterRewardInfo(const nlohmann::ordered_json& value);
    static SC_Shop_ServerRead ReadShop(const nlohmann::ordered_json& value);
};
