#pragma once
// Builds the wire twins of the live account's sections, as a section save sends them.

#include <optional>

#include <nlohmann/json.hpp>

#include "account/SC_UserInfo.h"
#include "account/SC_UserInfo_ServerRead.h"
#include "account/eServerSave.h"

/// Live sections to twins. Every twin and every list or map in it is a new object (a snapshot).
/// The wire's differences are applied here: CurPvPSeason and LastPvPRank 0, ServerSeason 0 and
/// SeasonEndTime the zero date, chapter rewards taken, negative buff times 0, inventory counts only,
/// a mail's reward as the eItem its name parses to.
class SectionTwins {
public:
    SectionTwins() = delete;

    static SC_Common_ServerRead Common(const SC_Common& live);
    static SC_UserInfo_ServerRead::PCList PC(const SC_UserInfo::PCList& live);
    static SC_UserInfo_ServerRead::EquipmentMap Equipment(const SC_UserInfo::EquipmentMap& live);
    static SC_UserInfo_ServerRead::RelicMap Relics(const SC_UserInfo::RelicMap& live);
    static SC_Mission_ServerRead Missions(const SC_Mission& live);
    static SC_UserInfo_ServerRead::MailList Mail(const SC_UserInfo::MailList& live);
    static SC_Inventory_ServerRead Inventory(const SC_Inventory& live);
    static SC_UserInfo_ServerRead::AdventureMap Adventure(const SC_UserInfo::AdventureMap& live);
    static SC_SeasonPass_ServerRead SeasonPass(const SC_SeasonPass& live);
    static SC_UserInfo_ServerRead::ChapterRewardList ChapterRewardInfo(const SC_UserInfo::ChapterRewardList& live);
    static SC_Shop_ServerRead Shop(const SC_Shop& live);

    /// The whole account as a document: each section the account holds, and the three
    /// document-level values.
    static SC_UserInfo_ServerRead Document(const SC_UserInfo& live);

    /// The JSON Data of a save of `section`: its twin as written. Nothing for a number outside 1 to
    /// 12 or a section the account lacks. Does not stamp SendCommonTime (the save does).
    static std::optional<nlohmann::ordered_json> Data(const SC_UserInfo& live, eServerSave section);
};
