#pragma once
// Writes the account document and its section twins as JSON.

#include <nlohmann/json.hpp>

#include "account/SC_UserInfo_ServerRead.h"

/// The JSON form of the wire twins: every member written under its name, defaults included, in
/// declared order; numbers as JSON numbers, date-times as WireDateTime text, Purpose and Reward by
/// their enumeration names, maps as objects, lists as arrays, an absent section as null. The twin
/// carries the values to send (the section save has already applied the wire's differences).
class AccountDocumentWriter {
public:
    AccountDocumentWriter() = delete;

    /// The whole document.
    static nlohmann::ordered_json Write(const SC_UserInfo_ServerRead& document);
    /// Section a1_Common.
    static nlohmann::ordered_json Write(const SC_Common_ServerRead& common);
    /// Section a2_PC.
    static nlohmann::ordered_json Write(const SC_UserInfo_ServerRead::PCList& heroes);
    /// Sections a3_Weapon and a4_Symbol.
    static nlohmann::ordered_json Write(const SC_UserInfo_ServerRead::EquipmentMap& equipment);
    /// Section a5_Relic.
    static nlohmann::ordered_json Write(const SC_UserInfo_ServerRead::RelicMap& relics);
    /// Section a6_Mission.
    static nlohmann::ordered_json Write(const SC_Mission_ServerRead& missions);
    /// Section a7_Mail.
    static nlohmann::ordered_json Write(const SC_UserInfo_ServerRead::MailList& mail);
    /// Section a8_Inventory.
    static nlohmann::ordered_json Write(const SC_Inventory_ServerRead& inventory);
    /// Section a9_Adventure.
    static nlohmann::ordered_json Write(const SC_UserInfo_ServerRead::AdventureMap& adventure);
    /// Section a10_SeasonPass.
    static nlohmann::ordered_json Write(const SC_SeasonPass_ServerRead& seasonPass);
    /// Section a11_ChapterRewardInfo.
    static nlohmann::ordered_json Write(const SC_UserInfo_ServerRead::ChapterRewardList& rewards);
    /// Section a12_Shop.
    static nlohmann::ordered_json Write(const SC_Shop_ServerRead& shop);
};
