/*
 * Converts the account document read from the server into the live account that the game changes.
 * Account goes through the document section by section, calls the matching converter and stores
 * the result in a new shared object. A section missing from the document stays null in the live
 * account, which keeps it distinct from an empty one. The PvP season, the pass season and its end
 * time come from the caller instead of the document. No converter keeps state or changes its
 * input.
 */
#include "account/LiveSections.h"

#include "account/SectionFields.h"
#include "framework/EnumNames.h"

SC_Common LiveSections::Common(const SC_Common_ServerRead& twin, int _curpvpversion)
{
    SC_Common live;
    CopySameCommonFields(twin, live);
    // The current season is the back-end's; the document's own CurPvPSeason and LastPvPRank are not read.
    live.CurPvPSeason = _curpvpversion;
    // The entries have different types on the two sides, so this list is converted entry by entry,
    // apart from the plain fields copied above.
    live.list_Drawlots = ConvertEach<SC_Drawlots>(twin.list_Drawlots, SameDrawlots<SC_Drawlots, SC_Drawlots_ServerRead>);
    return live;
}

SC_UserInfo::PCList LiveSections::PC(const SC_UserInfo_ServerRead::PCList& twins)
{
    // Here the record converts itself through Get, where most other sections use a shared
    // field-copy helper.
    return ConvertEach<SC_PC>(twins, [](const SC_PC_ServerRead& twin) { return twin.Get(); });
}

SC_UserInfo::EquipmentMap LiveSections::Equipment(const SC_UserInfo_ServerRead::EquipmentMap& twins)
{
    // Weapons and symbols share this converter because both are equipment maps; Account calls it
    // once for each.
    return ConvertEachValue<SC_UserInfo::EquipmentMap>(twins, SameEquipment<SC_Equipment, SC_Equipment_ServerRead>);
}

SC_UserInfo::RelicMap LiveSections::Relics(const SC_UserInfo_ServerRead::RelicMap& twins)
{
    return ConvertEachValue<SC_UserInfo::RelicMap>(twins, SameRelic<SC_Relic, SC_Relic_ServerRead>);
}

SC_Mission LiveSections::Missions(const SC_Mission_ServerRead& twin)
{
    // The three named types are the live ones to build; the document's type is deduced from the
    // argument.
    return SameMissions<SC_Mission, SC_Achievement, SC_DailyMission>(twin);
}

SC_UserInfo::MailList LiveSections::Mail(const SC_UserInfo_ServerRead::MailList& twins)
{
    return ConvertEach<SC_Mail>(twins, [](const SC_Mail_ServerRead& twin) {
        // The live mail holds its reward as a name, the form AddSubscriptionMail also writes, such
        // as "Diamond". A value without a name gives an empty reward text, and the mail is still
        // kept.
        const auto reward = EnumToName(twin.Reward);
        return SC_Mail{twin.Seq, reward ? std::string(*reward) : std::string(), twin.RewardAmount, twin.Msg, twin.Msg_En};
    });
}

SC_Inventory LiveSections::Inventory(const SC_Inventory_ServerRead& twin)
{
    SC_Inventory live;
    for (const auto& [name, count] : twin.Dic_Inventory) {
        // The document gives only a count for each name; the second value of the live record
        // starts as false for every item loaded.
        live.Dic_Inventory.TryAdd(name, SC_InventoryData{count, false});
    }
    return live;
}

SC_UserInfo::AdventureMap LiveSections::Adventure(const SC_UserInfo_ServerRead::AdventureMap& twins)
{
    // Each map value is itself a list, so the outer call goes over the map and the inner one over
    // the records of each list.
    return ConvertEachValue<SC_UserInfo::AdventureMap>(twins, [](const auto& records) {
        return ConvertEach<SC_AdventureData>(records, SameAdventureRecord<SC_AdventureData, SC_AdventureData_ServerRead>);
    });
}

SC_SeasonPass LiveSections::SeasonPass(const SC_SeasonPass_ServerRead& twin, int _serverseason,
                                       const engine::DateTime& _seasonend)
{
    SC_SeasonPass live;
    // Assigning through the shared base copies just the fields both types have in common, so a
    // field added to that base is carried over without a change here.
    static_cast<SC_SeasonPassFields&>(live) = twin;
    live.ServerSeason = _serverseason;
    live.SeasonEndTime = _seasonend;
    return live;
}

SC_UserInfo::ChapterRewardList LiveSections::ChapterRewardInfo(const SC_UserInfo_ServerRead::ChapterRewardList& twins)
{
    return ConvertEach<SC_ChapterRewardInfo>(twins, [](const SC_ChapterRewardInfo_ServerRead& info) {
        // The first three values come from the record; the fourth is true for every entry loaded.
        return SC_ChapterRewardInfo{info.Repeat, info.Chapter, info.Stage, true};
    });
}

SC_Shop LiveSections::Shop(const SC_Shop_ServerRead& twin)
{
    SC_Shop live;
    // Only the shared base is copied, and anything the live shop declares beyond it keeps its
    // default.
    static_cast<SC_ShopFields&>(live) = twin;
    return live;
}

std::shared_ptr<SC_UserInfo> LiveSections::Account(const SC_UserInfo_ServerRead& document, int _curpvpversion,
                                                   int _serverseason, const engine::DateTime& _seasonend)
{
    auto live = std::make_shared<SC_UserInfo>();
    // These three values lie outside the sections and are copied whether or not any section
    // exists.
    live->PvPRewardDisplay = document.PvPRewardDisplay;
    live->NewPvPPoint = document.NewPvPPoint;
    live->NewPvPRank = document.NewPvPRank;
    // Each converter takes a reference, so the null test has to come before the section is read. A
    // document with only Common gives an account whose other sections are null, and
    // ResetDailyMissions then moves the reset time and stops.
    if (document.Common) {
        live->Common = std::make_shared<SC_Common>(Common(*document.Common, _curpvpversion));
    }
    if (document.PC) {
        live->PC = std::make_shared<SC_UserInfo::PCList>(PC(*document.PC));
    }
    if (document.Weapons) {
        live->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>(Equipment(*document.Weapons));
    }
    if (document.Symbols) {
        live->Symbols = std::make_shared<SC_UserInfo::EquipmentMap>(Equipment(*document.Symbols));
    }
    if (document.Relics) {
        live->Relics = std::make_shared<SC_UserInfo::RelicMap>(Relics(*document.Relics));
    }
    if (document.Mail) {
        live->Mail = std::make_shared<SC_UserInfo::MailList>(Mail(*document.Mail));
    }
    if (document.Missions) {
        live->Missions = std::make_shared<SC_Mission>(Missions(*document.Missions));
    }
    if (document.Inventory) {
        live->Inventory = std::make_shared<SC_Inventory>(Inventory(*document.Inventory));
    }
    if (document.Adventure) {
        live->Adventure = std::make_shared<SC_UserInfo::AdventureMap>(Adventure(*document.Adventure));
    }
    if (document.SeasonPass) {
        // The two season values are used only here, so they have no effect on an account without a
        // season pass section.
        live->SeasonPass = std::make_shared<SC_SeasonPass>(SeasonPass(*document.SeasonPass, _serverseason, _seasonend));
    }
    if (document.ChapterRewardInfo) {
        live->ChapterRewardInfo =
            std::make_shared<SC_UserInfo::ChapterRewardList>(ChapterRewardInfo(*document.ChapterRewardInfo));
    }
    if (document.Shop) {
        live->Shop = std::make_shared<SC_Shop>(Shop(*document.Shop));
    }
    return live;
}
