/*
 * Copies sections of the live account into separate wire objects, and turns a chosen one into JSON
 * for saving. Each section has one conversion that reads the live object and returns a new one by
 * value. Document applies them to a whole account, while Data picks one by section number and
 * passes the result to AccountDocumentWriter. The conversions take references and cannot express a
 * missing section, so those two callers test for null first. Nothing is kept between calls.
 */
#include "account/SectionTwins.h"

#include "account/AccountDocumentWriter.h"
#include "account/SectionFields.h"

// The shared template copies the fields that are alike, and the steps after it fill the rest. A
// plain field added to both classes reaches the wire only once it is also added to that template.
SC_Common_ServerRead SectionTwins::Common(const SC_Common& live)
{
    SC_Common_ServerRead twin;
    CopySameCommonFields(live, twin);
    // The reader takes the current season from the back-end; the rank has no live field.
    twin.CurPvPSeason = 0;
    twin.LastPvPRank = 0;
    // The element types differ, so the list is rebuilt item by item. Its order must hold, because
    // draw counters are found by their position.
    twin.list_Drawlots =
        ConvertEach<SC_Drawlots_ServerRead>(live.list_Drawlots, SameDrawlots<SC_Drawlots_ServerRead, SC_Drawlots>);
    return twin;
}

// Heroes are copied field by field in list order, so a new hero field must be added here by hand
// to be saved.
SC_UserInfo_ServerRead::PCList SectionTwins::PC(const SC_UserInfo::PCList& live)
{
    SC_UserInfo_ServerRead::PCList twins;
    twins.reserve(live.size());
    for (const SC_PC& pc : live) {
        // Declared inside the loop so that each hero starts with an empty skill map.
        SC_PC_ServerRead twin;
        twin.CardIndex = pc.CardIndex;
        twin.Level = pc.Level;
        twin.TranscendLevel = pc.TranscendLevel;
        twin.Amount = pc.Amount;
        twin.Equip = pc.Equip;
        twin.Obtained = pc.Obtained;
        twin.AutoJoin = pc.AutoJoin;
        for (const auto& [name, skill] : pc.Skills) {
            // Only the level is carried, under the same skill name.
            twin.Skills.TryAdd(name, SC_Skill_ServerRead{skill.Level});
        }
        // Moving hands the skill map over without copying it; the local object is not read
        // afterwards.
        twins.push_back(std::move(twin));
    }
    return twins;
}

// Serves weapons and symbols alike, since both maps have the same type. The helper fills the wire
// item by position (id, level, maximum level, amount, obtained), so reordering that type's fields
// would mix up values.
SC_UserInfo_ServerRead::EquipmentMap SectionTwins::Equipment(const SC_UserInfo::EquipmentMap& live)
{
    return ConvertEachValue<SC_UserInfo_ServerRead::EquipmentMap>(live, SameEquipment<SC_Equipment_ServerRead, SC_Equipment>);
}

// Also filled by position: amount, level, transcendence level, obtained.
SC_UserInfo_ServerRead::RelicMap SectionTwins::Relics(const SC_UserInfo::RelicMap& live)
{
    return ConvertEachValue<SC_UserInfo_ServerRead::RelicMap>(live, SameRelic<SC_Relic_ServerRead, SC_Relic>);
}

// The wire element types are named explicitly because they cannot be deduced from the live
// argument.
SC_Mission_ServerRead SectionTwins::Missions(const SC_Mission& live)
{
    return SameMissions<SC_Mission_ServerRead, SC_Achievement_ServerRead, SC_DailyMission_ServerRead>(live);
}

// The reward comes from a call, not a stored field, so the wire gets its typed value. The other
// values are copied as they stand, in the wire type's field order.
SC_UserInfo_ServerRead::MailList SectionTwins::Mail(const SC_UserInfo::MailList& live)
{
    return ConvertEach<SC_Mail_ServerRead>(live, [](const SC_Mail& mail) {
        return SC_Mail_ServerRead{mail.Seq, mail.GetReward(), mail.RewardAmount, mail.Msg, mail.Msg_En};
    });
}

// Flattens each entry to a bare number: an entry with count 3 becomes its name mapped to 3, and
// anything else the entry holds stays behind.
SC_Inventory_ServerRead SectionTwins::Inventory(const SC_Inventory& live)
{
    SC_Inventory_ServerRead twin;
    for (const auto& [name, entry] : live.Dic_Inventory) {
        twin.Dic_Inventory.TryAdd(name, entry.count);
    }
    return twin;
}

// Converts on two levels, the outer call per key and the inner one per record. A key whose list is
// empty is kept with an empty list.
SC_UserInfo_ServerRead::AdventureMap SectionTwins::Adventure(const SC_UserInfo::AdventureMap& live)
{
    return ConvertEachValue<SC_UserInfo_ServerRead::AdventureMap>(live, [](const auto& records) {
        return ConvertEach<SC_AdventureData_ServerRead>(records,
                                                        SameAdventureRecord<SC_AdventureData_ServerRead, SC_AdventureData>);
    });
}

SC_SeasonPass_ServerRead SectionTwins::SeasonPass(const SC_SeasonPass& live)
{
    SC_SeasonPass_ServerRead twin;
    // Assigning through the shared base copies the fields declared there in one step, so a field
    // added to that base needs no change here. The resets must follow, so that they have the last
    // word.
    static_cast<SC_SeasonPassFields&>(twin) = live;
    // Both come from the back-end's season data at log-in.
    twin.ServerSeason = 0;
    twin.SeasonEndTime = engine::DateTime::MinValue;
    return twin;
}

SC_UserInfo_ServerRead::ChapterRewardList SectionTwins::ChapterRewardInfo(const SC_UserInfo::ChapterRewardList& live)
{
    return ConvertEach<SC_ChapterRewardInfo_ServerRead>(live, [](const SC_ChapterRewardInfo& info) {
        // The flag is written as true without reading the live one, matching CanGetChapterReward,
        // where being in the list already means taken.
        return SC_ChapterRewardInfo_ServerRead{info.Repeat, info.Chapter, info.Stage, true};
    });
}

SC_Shop_ServerRead SectionTwins::Shop(const SC_Shop& live)
{
    SC_Shop_ServerRead twin;
    // Copies the shared fields in one assignment. The clamp below has to come after it, or the
    // copy would bring negative times back.
    static_cast<SC_ShopFields&>(twin) = live;
    // A buff that has run out may hold a negative remainder; the wire carries 0, the live value stays.
    for (double* buff : {&twin.BuffTime1, &twin.BuffTime2, &twin.BuffTime3, &twin.BuffTime4}) {
        *buff = *buff < 0.0 ? 0.0 : *buff;
    }
    return twin;
}

// A section missing from the account stays null, while an empty one becomes an empty object, so
// the two remain distinguishable in the result.
SC_UserInfo_ServerRead SectionTwins::Document(const SC_UserInfo& live)
{
    SC_UserInfo_ServerRead document;
    if (live.Common) {
        document.Common = std::make_shared<SC_Common_ServerRead>(Common(*live.Common));
    }
    // Weapons and symbols go through the same conversion and are kept apart only by the member
    // they are stored in.
    if (live.Weapons) {
        document.Weapons = std::make_shared<SC_UserInfo_ServerRead::EquipmentMap>(Equipment(*live.Weapons));
    }
    if (live.Symbols) {
        document.Symbols = std::make_shared<SC_UserInfo_ServerRead::EquipmentMap>(Equipment(*live.Symbols));
    }
    if (live.Relics) {
        document.Relics = std::make_shared<SC_UserInfo_ServerRead::RelicMap>(Relics(*live.Relics));
    }
    if (live.PC) {
        document.PC = std::make_shared<SC_UserInfo_ServerRead::PCList>(PC(*live.PC));
    }
    if (live.Missions) {
        document.Missions = std::make_shared<SC_Mission_ServerRead>(Missions(*live.Missions));
    }
    if (live.Mail) {
        document.Mail = std::make_shared<SC_UserInfo_ServerRead::MailList>(Mail(*live.Mail));
    }
    if (live.Inventory) {
        document.Inventory = std::make_shared<SC_Inventory_ServerRead>(Inventory(*live.Inventory));
    }
    if (live.Adventure) {
        document.Adventure = std::make_shared<SC_UserInfo_ServerRead::AdventureMap>(Adventure(*live.Adventure));
    }
    if (live.SeasonPass) {
        document.SeasonPass = std::make_shared<SC_SeasonPass_ServerRead>(SeasonPass(*live.SeasonPass));
    }
    if (live.ChapterRewardInfo) {
        document.ChapterRewardInfo =
            std::make_shared<SC_UserInfo_ServerRead::ChapterRewardList>(ChapterRewardInfo(*live.ChapterRewardInfo));
    }
    if (live.Shop) {
        document.Shop = std::make_shared<SC_Shop_ServerRead>(Shop(*live.Shop));
    }
    // These plain values have no missing state, so they are copied without a test.
    document.PvPRewardDisplay = live.PvPRewardDisplay;
    document.NewPvPPoint = live.NewPvPPoint;
    document.NewPvPRank = live.NewPvPRank;
    return document;
}

// Only the requested section is converted. The null test guards the dereference in each branch,
// and wrapping the JSON in an optional gives both outcomes of the conditional a common type.
std::optional<nlohmann::ordered_json> SectionTwins::Data(const SC_UserInfo& live, eServerSave section)
{
    switch (section) {
    case eServerSave::a1_Common:
        return live.Common ? std::optional(AccountDocumentWriter::Write(Common(*live.Common))) : std::nullopt;
    case eServerSave::a2_PC:
        return live.PC ? std::optional(AccountDocumentWriter::Write(PC(*live.PC))) : std::nullopt;
    case eServerSave::a3_Weapon:
        return live.Weapons ? std::optional(AccountDocumentWriter::Write(Equipment(*live.Weapons))) : std::nullopt;
    case eServerSave::a4_Symbol:
        return live.Symbols ? std::optional(AccountDocumentWriter::Write(Equipment(*live.Symbols))) : std::nullopt;
    case eServerSave::a5_Relic:
        return live.Relics ? std::optional(AccountDocumentWriter::Write(Relics(*live.Relics))) : std::nullopt;
    case eServerSave::a6_Mission:
        return live.Missions ? std::optional(AccountDocumentWriter::Write(Missions(*live.Missions))) : std::nullopt;
    case eServerSave::a7_Mail:
        return live.Mail ? std::optional(AccountDocumentWriter::Write(Mail(*live.Mail))) : std::nullopt;
    case eServerSave::a8_Inventory:
        return live.Inventory ? std::optional(AccountDocumentWriter::Write(Inventory(*live.Inventory))) : std::nullopt;
    case eServerSave::a9_Adventure:
        return live.Adventure ? std::optional(AccountDocumentWriter::Write(Adventure(*live.Adventure))) : std::nullopt;
    case eServerSave::a10_SeasonPass:
        return live.SeasonPass ? std::optional(AccountDocumentWriter::Write(SeasonPass(*live.SeasonPass))) : std::nullopt;
    // This list may stay null until a first reward is taken. Set_ChapterReward creates it before
    // marking the section, so a save caused by that mark has data to send.
    case eServerSave::a11_ChapterRewardInfo:
        return live.ChapterRewardInfo
                   ? std::optional(AccountDocumentWriter::Write(ChapterRewardInfo(*live.ChapterRewardInfo)))
                   : std::nullopt;
    case eServerSave::a12_Shop:
        return live.Shop ? std::optional(AccountDocumentWriter::Write(Shop(*live.Shop))) : std::nullopt;
    // A number that names no section gives the same empty result as a missing section, so the
    // caller cannot tell them apart.
    default:
        return std::nullopt;
    }
}
