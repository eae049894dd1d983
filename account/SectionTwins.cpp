#include "account/SectionTwins.h"

#include "account/AccountDocumentWriter.h"

SC_Common_ServerRead SectionTwins::Common(const SC_Common& live)
{
    SC_Common_ServerRead twin;
    twin.PlayTime = live.PlayTime;
    twin.Exp = live.Exp;
    twin.Money_Gold = live.Money_Gold;
    twin.EventKey = live.EventKey;
    twin.EventKey2 = live.EventKey2;
    twin.Money_Gem = live.Money_Gem;
    twin.Money_Volt = live.Money_Volt;
    twin.Money_WeaponStone = live.Money_WeaponStone;
    twin.Money_SymbolStone = live.Money_SymbolStone;
    twin.Money_HeroStone = live.Money_HeroStone;
    twin.Money_Resurrection = live.Money_Resurrection;
    twin.FillEventKey2 = live.FillEventKey2;
    twin.Equip_Weapon_Seq = live.Equip_Weapon_Seq;
    twin.Equip_Symbol_Seq = live.Equip_Symbol_Seq;
    twin.ProfileName = live.ProfileName;
    twin.Stage = live.Stage;
    twin.Chapter = live.Chapter;
    twin.Repeat = live.Repeat;
    twin.MaxStage = live.MaxStage;
    twin.MaxChapter = live.MaxChapter;
    twin.MaxRepeat = live.MaxRepeat;
    twin.ProfileHeroID = live.ProfileHeroID;
    twin.ProfileFrameID = live.ProfileFrameID;
    twin.AttendanceStep = live.AttendanceStep;
    twin.TimeAttack_Ticket = live.TimeAttack_Ticket;
    twin.TimeAttack_BuyTicket = live.TimeAttack_BuyTicket;
    twin.PVP_Ticket = live.PVP_Ticket;
    twin.PVP_BuyTicket = live.PVP_BuyTicket;
    // The reader takes the current season from the back-end; the rank has no live field.
    twin.CurPvPSeason = 0;
    twin.LastPvPSeason = live.LastPvPSeason;
    twin.LastPvPScore = live.LastPvPScore;
    twin.LastPvPRank = 0;
    twin.PvPJoin1 = live.PvPJoin1;
    twin.PvPJoin2 = live.PvPJoin2;
    twin.PvPJoin3 = live.PvPJoin3;
    twin.UserLevelRewardBoxCount = live.UserLevelRewardBoxCount;
    twin.QuestID = live.QuestID;
    twin.QuestCount = live.QuestCount;
    twin.GolVolAttack_Ticket = live.GolVolAttack_Ticket;
    twin.GolVolAttack_BuyTicket = live.GolVolAttack_BuyTicket;
    twin.PvPWinCount = live.PvPWinCount;
    twin.DailyMissionResetTime = live.DailyMissionResetTime;
    twin.AttendanceTime = live.AttendanceTime;
    twin.TicketResetTime = live.TicketResetTime;
    twin.Time_GetItemBox = live.Time_GetItemBox;
    twin.Time_GetDiaBox = live.Time_GetDiaBox;
    twin.SendCommonTime = live.SendCommonTime;
    twin.list_Drawlots.reserve(live.list_Drawlots.size());
    for (const SC_Drawlots& counter : live.list_Drawlots) {
        twin.list_Drawlots.push_back(
            SC_Drawlots_ServerRead{counter.ADTime, counter.DrawlotsTicket, counter.DrawlotsCount, counter.DrawlotsBounsIndex});
    }
    twin.list_ObtainProfile = live.list_ObtainProfile;
    twin.NotificationAgreeDaytime = live.NotificationAgreeDaytime;
    twin.NotificationAgreeNighttime = live.NotificationAgreeNighttime;
    return twin;
}

SC_UserInfo_ServerRead::PCList SectionTwins::PC(const SC_UserInfo::PCList& live)
{
    SC_UserInfo_ServerRead::PCList twins;
    twins.reserve(live.size());
    for (const SC_PC& pc : live) {
        SC_PC_ServerRead twin;
        twin.CardIndex = pc.CardIndex;
        twin.Level = pc.Level;
        twin.TranscendLevel = pc.TranscendLevel;
        twin.Amount = pc.Amount;
        twin.Equip = pc.Equip;
        twin.Obtained = pc.Obtained;
        twin.AutoJoin = pc.AutoJoin;
        for (const auto& [name, skill] : pc.Skills) {
            twin.Skills.TryAdd(name, SC_Skill_ServerRead{skill.Level});
        }
        twins.push_back(std::move(twin));
    }
    return twins;
}

SC_UserInfo_ServerRead::EquipmentMap SectionTwins::Equipment(const SC_UserInfo::EquipmentMap& live)
{
    SC_UserInfo_ServerRead::EquipmentMap twins;
    for (const auto& [name, item] : live) {
        twins.TryAdd(name, SC_Equipment_ServerRead{item.EquipmentID, item.Level, item.MaxLevel, item.Amount, item.Obtained});
    }
    return twins;
}

SC_UserInfo_ServerRead::RelicMap SectionTwins::Relics(const SC_UserInfo::RelicMap& live)
{
    SC_UserInfo_ServerRead::RelicMap twins;
    for (const auto& [name, relic] : live) {
        twins.TryAdd(name, SC_Relic_ServerRead{relic.Amount, relic.Level, relic.TranscendenceLevel, relic.Obtained});
    }
    return twins;
}

SC_Mission_ServerRead SectionTwins::Missions(const SC_Mission& live)
{
    SC_Mission_ServerRead twin;
    twin.Achievement.reserve(live.Achievement.size());
    for (const SC_Achievement& achievement : live.Achievement) {
        twin.Achievement.push_back(SC_Achievement_ServerRead{achievement.Purpose, achievement.Count, achievement.Step});
    }
    twin.DailyMission.reserve(live.DailyMission.size());
    for (const SC_DailyMission& mission : live.DailyMission) {
        twin.DailyMission.push_back(SC_DailyMission_ServerRead{mission.ID, mission.Count, mission.GetReward});
    }
    return twin;
}

SC_UserInfo_ServerRead::MailList SectionTwins::Mail(const SC_UserInfo::MailList& live)
{
    SC_UserInfo_ServerRead::MailList twins;
    twins.reserve(live.size());
    for (const SC_Mail& mail : live) {
        twins.push_back(SC_Mail_ServerRead{mail.Seq, mail.GetReward(), mail.RewardAmount, mail.Msg, mail.Msg_En});
    }
    return twins;
}

SC_Inventory_ServerRead SectionTwins::Inventory(const SC_Inventory& live)
{
    SC_Inventory_ServerRead twin;
    for (const auto& [name, entry] : live.Dic_Inventory) {
        twin.Dic_Inventory.TryAdd(name, entry.count);
    }
    return twin;
}

SC_UserInfo_ServerRead::AdventureMap SectionTwins::Adventure(const SC_UserInfo::AdventureMap& live)
{
    SC_UserInfo_ServerRead::AdventureMap twins;
    for (const auto& [key, records] : live) {
        std::vector<SC_AdventureData_ServerRead> list;
        list.reserve(records.size());
        for (const SC_AdventureData& record : records) {
            list.push_back(SC_AdventureData_ServerRead{record.IsClear, record.ID, record.BestMonsterKillQuantity});
        }
        twins.TryAdd(key, std::move(list));
    }
    return twins;
}

SC_SeasonPass_ServerRead SectionTwins::SeasonPass(const SC_SeasonPass& live)
{
    SC_SeasonPass_ServerRead twin;
    twin.Season = live.Season;
    twin.BuyGold = live.BuyGold;
    twin.BuyStar = live.BuyStar;
    twin.Step = live.Step;
    twin.Point = live.Point;
    twin.FreeStep = live.FreeStep;
    twin.GoldStep = live.GoldStep;
    twin.StarStep = live.StarStep;
    twin.Time_ChargeDiamond = live.Time_ChargeDiamond;
    twin.Time_ChargeAD = live.Time_ChargeAD;
    // Both come from the back-end's season data at log-in.
    twin.ServerSeason = 0;
    twin.SeasonEndTime = engine::DateTime::MinValue;
    return twin;
}

SC_UserInfo_ServerRead::ChapterRewardList SectionTwins::ChapterRewardInfo(const SC_UserInfo::ChapterRewardList& live)
{
    SC_UserInfo_ServerRead::ChapterRewardList twins;
    twins.reserve(live.size());
    for (const SC_ChapterRewardInfo& info : live) {
        twins.push_back(SC_ChapterRewardInfo_ServerRead{info.Repeat, info.Chapter, info.Stage, true});
    }
    return twins;
}

SC_Shop_ServerRead SectionTwins::Shop(const SC_Shop& live)
{
    SC_Shop_ServerRead twin;
    twin.AccumulationDiamond = live.AccumulationDiamond;
    twin.AccumulationDiamondStep = live.AccumulationDiamondStep;
    twin.DiamondFirstBuy1 = live.DiamondFirstBuy1;
    twin.DiamondFirstBuy2 = live.DiamondFirstBuy2;
    twin.DiamondFirstBuy3 = live.DiamondFirstBuy3;
    twin.DiamondFirstBuy4 = live.DiamondFirstBuy4;
    twin.DiamondFirstBuy5 = live.DiamondFirstBuy5;
    twin.HeroStore_RemainTime = live.HeroStore_RemainTime;
    twin.HeroID1 = live.HeroID1;
    twin.HeroID2 = live.HeroID2;
    twin.HeroID3 = live.HeroID3;
    twin.HeroID4 = live.HeroID4;
    twin.BuyHero1 = live.BuyHero1;
    twin.BuyHero2 = live.BuyHero2;
    twin.BuyHero3 = live.BuyHero3;
    twin.BuyHero4 = live.BuyHero4;
    // A buff that has run out may hold a negative remainder; the wire carries 0, the live value stays.
    twin.BuffTime1 = live.BuffTime1 < 0.0 ? 0.0 : live.BuffTime1;
    twin.BuffTime2 = live.BuffTime2 < 0.0 ? 0.0 : live.BuffTime2;
    twin.BuffTime3 = live.BuffTime3 < 0.0 ? 0.0 : live.BuffTime3;
    twin.BuffTime4 = live.BuffTime4 < 0.0 ? 0.0 : live.BuffTime4;
    twin.VoltBuy1 = live.VoltBuy1;
    twin.VoltBuy2 = live.VoltBuy2;
    twin.VoltBuy3 = live.VoltBuy3;
    twin.VoltBuy4 = live.VoltBuy4;
    twin.VoltBuy5 = live.VoltBuy5;
    twin.DiaBuy1 = live.DiaBuy1;
    twin.DiaBuy2 = live.DiaBuy2;
    twin.DiaBuy3 = live.DiaBuy3;
    twin.DiaBuy4 = live.DiaBuy4;
    twin.DiaBuy5 = live.DiaBuy5;
    twin.DiaBuy6 = live.DiaBuy6;
    twin.DiaADTime = live.DiaADTime;
    twin.GoldADTime = live.GoldADTime;
    twin.GetFirstInAppPackage = live.GetFirstInAppPackage;
    twin.PackageLimit2 = live.PackageLimit2;
    twin.PackageLimit3 = live.PackageLimit3;
    twin.PackageLimit4 = live.PackageLimit4;
    twin.PackageLimit5 = live.PackageLimit5;
    twin.PackageLimit6 = live.PackageLimit6;
    twin.Package30Days2Step = live.Package30Days2Step;
    twin.PackageMonthTime1 = live.PackageMonthTime1;
    twin.PackageMonthTime2 = live.PackageMonthTime2;
    twin.PackageMonthTime3 = live.PackageMonthTime3;
    twin.PackageMonthTime4 = live.PackageMonthTime4;
    twin.Package30DaysTime1 = live.Package30DaysTime1;
    twin.Package30DaysTime2 = live.Package30DaysTime2;
    twin.PackageWeeklyTime1 = live.PackageWeeklyTime1;
    twin.PackageWeeklyTime2 = live.PackageWeeklyTime2;
    twin.PackageWeeklyTime3 = live.PackageWeeklyTime3;
    twin.PackageWeeklyTime4 = live.PackageWeeklyTime4;
    twin.PackageWeeklyTime5 = live.PackageWeeklyTime5;
    twin.PackageWeeklyTime6 = live.PackageWeeklyTime6;
    twin.PackageDailyTime1 = live.PackageDailyTime1;
    twin.PackageDailyTime2 = live.PackageDailyTime2;
    twin.PackageDailyTime3 = live.PackageDailyTime3;
    return twin;
}

SC_UserInfo_ServerRead SectionTwins::Document(const SC_UserInfo& live)
{
    SC_UserInfo_ServerRead document;
    if (live.Common) {
        document.Common = std::make_shared<SC_Common_ServerRead>(Common(*live.Common));
    }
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
    document.PvPRewardDisplay = live.PvPRewardDisplay;
    document.NewPvPPoint = live.NewPvPPoint;
    document.NewPvPRank = live.NewPvPRank;
    return document;
}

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
    case eServerSave::a11_ChapterRewardInfo:
        return live.ChapterRewardInfo
                   ? std::optional(AccountDocumentWriter::Write(ChapterRewardInfo(*live.ChapterRewardInfo)))
                   : std::nullopt;
    case eServerSave::a12_Shop:
        return live.Shop ? std::optional(AccountDocumentWriter::Write(Shop(*live.Shop))) : std::nullopt;
    default:
        return std::nullopt;
    }
}
