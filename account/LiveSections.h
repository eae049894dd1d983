#pragma once
// Builds the live account from a downloaded account document.

#include <memory>

#include "account/SC_UserInfo.h"
#include "account/SC_UserInfo_ServerRead.h"
#include "engine/core/DateTime.h"

/// Twins to live sections, the reverse of SectionTwins. Same names copy as they stand; the
/// differences of the download: the current duel season and the season-pass season and end come
/// from the back-end's reply, a mail's reward becomes its eItem name, inventory entries start
/// without the new flag, every chapter reward reads as taken.
class LiveSections {
public:
    LiveSections() = delete;

    static SC_Common Common(const SC_Common_ServerRead& twin, int _curpvpversion);
    static SC_UserInfo::PCList PC(const SC_UserInfo_ServerRead::PCList& twins);
    static SC_UserInfo::EquipmentMap Equipment(const SC_UserInfo_ServerRead::EquipmentMap& twins);
    static SC_UserInfo::RelicMap Relics(const SC_UserInfo_ServerRead::RelicMap& twins);
    static SC_Mission Missions(const SC_Mission_ServerRead& twin);
    static SC_UserInfo::MailList Mail(const SC_UserInfo_ServerRead::MailList& twins);
    static SC_Inventory Inventory(const SC_Inventory_ServerRead& twin);
    static SC_UserInfo::AdventureMap Adventure(const SC_UserInfo_ServerRead::AdventureMap& twins);
    static SC_SeasonPass SeasonPass(const SC_SeasonPass_ServerRead& twin, int _serverseason,
                                    const engine::DateTime& _seasonend);
    static SC_UserInfo::ChapterRewardList ChapterRewardInfo(const SC_UserInfo_ServerRead::ChapterRewardList& twins);
    static SC_Shop Shop(const SC_Shop_ServerRead& twin);

    /// The live account of a document: the three document-level values, and each section the
    /// document holds (an absent section stays null for the upkeep to create).
    static std::shared_ptr<SC_UserInfo> Account(const SC_UserInfo_ServerRead& document, int _curpvpversion,
                                                int _serverseason, const engine::DateTime& _seasonend);
};
