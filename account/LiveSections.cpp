#include "account/LiveSections.h"

#include "framework/EnumNames.h"

SC_Common LiveSections::Common(const SC_Common_ServerRead& twin, int _curpvpversion)
{
    SC_Common live;
    live.PlayTime = twin.PlayTime;
    live.Exp = twin.Exp;
    live.Money_Gold = twin.Money_Gold;
    live.EventKey = twin.EventKey;
    live.EventKey2 = twin.EventKey2;
    live.Money_Gem = twin.Money_Gem;
    live.Money_Volt = twin.Money_Volt;
    live.Money_WeaponStone = twin.Money_WeaponStone;
    live.Money_SymbolStone = twin.Money_SymbolStone;
    live.Money_HeroStone = twin.Money_HeroStone;
    live.Money_Resurrection = twin.Money_Resurrection;
    live.FillEventKey2 = twin.FillEventKey2;
    live.Equip_Weapon_Seq = twin.Equip_Weapon_Seq;
    live.Equip_Symbol_Seq = twin.Equip_Symbol_Seq;
    live.ProfileName = twin.ProfileName;
    live.Stage = twin.Stage;
    live.Chapter = twin.Chapter;
    live.Repeat = twin.Repeat;
    live.MaxStage = twin.MaxStage;
    live.MaxChapter = twin.MaxChapter;
    live.MaxRepeat = twin.MaxRepeat;
    live.ProfileHeroID = twin.ProfileHeroID;
    live.ProfileFrameID = twin.ProfileFrameID;
    live.AttendanceStep = twin.AttendanceStep;
    live.TimeAttack_Ticket = twin.TimeAttack_Ticket;
    live.TimeAttack_BuyTicket = twin.TimeAttack_BuyTicket;
    live.PVP_Ticket = twin.PVP_Ticket;
    live.PVP_BuyTicket = twin.PVP_BuyTicket;
    live.LastPvPSeason = twin.LastPvPSeason;
    live.LastPvPScore = twin.LastPvPScore;
    live.PvPJoin1 = twin.PvPJoin1;
    live.PvPJoin2 = twin.PvPJoin2;
    live.PvPJoin3 = twin.PvPJoin3;
    live.UserLevelRewardBoxCount = twin.UserLevelRewardBoxCount;
    live.QuestID = twin.QuestID;
    live.QuestCount = twin.QuestCount;
    live.GolVolAttack_Ticket = twin.GolVolAttack_Ticket;
    live.GolVolAttack_BuyTicket = twin.GolVolAttack_BuyTicket;
    live.PvPWinCount = twin.PvPWinCount;
    live.DailyMissionResetTime = twin.DailyMissionResetTime;
    live.AttendanceTime = twin.AttendanceTime;
    live.TicketResetTime = twin.TicketResetTime;
    live.Time_GetItemBox = twin.Time_GetItemBox;
    live.Time_GetDiaBox = twin.Time_GetDiaBox;
    live.SendCommonTime = twin.SendCommonTime;
    live.NotificationAgreeDaytime = twin.NotificationAgreeDaytime;
    live.NotificationAgreeNighttime = twin.NotificationAgreeNighttime;
    // The current season is the back-end's; the document's own CurPvPSeason and LastPvPRank are not read.
    live.CurPvPSeason = _curpvpversion;
    live.list_Drawlots.reserve(twin.list_Drawlots.size());
    for (const SC_Drawlots_ServerRead& counter : twin.list_Drawlots) {
        live.list_Drawlots.push_back(
            SC_Drawlots{counter.ADTime, counter.DrawlotsTicket, counter.DrawlotsCount, counter.DrawlotsBounsIndex});
    }
    live.list_ObtainProfile = twin.list_ObtainProfile;
    return live;
}

SC_UserInfo::PCList LiveSections::PC(const SC_UserInfo_ServerRead::PCList& twins)
{
    SC_UserInfo::PCList live;
    live.reserve(twins.size());
    for (const SC_PC_ServerRead& twin : twins) {
        live.push_back(twin.Get());
    }
    return live;
}

SC_UserInfo::EquipmentMap LiveSections::Equipment(const SC_UserInfo_ServerRead::EquipmentMap& twins)
{
    SC_UserInfo::EquipmentMap live;
    for (const auto& [name, item] : twins) {
        live.TryAdd(name, SC_Equipment{item.EquipmentID, item.Level, item.MaxLevel, item.Amount, item.Obtained});
    }
    return live;
}

SC_UserInfo::RelicMap LiveSections::Relics(const SC_UserInfo_ServerRead::RelicMap& twins)
{
    SC_UserInfo::RelicMap live;
    for (const auto& [name, relic] : twins) {
        live.TryAdd(name, SC_Relic{relic.Amount, relic.Level, relic.TranscendenceLevel, relic.Obtained});
    }
    return live;
}

SC_Mission LiveSections::Missions(const SC_Mission_ServerRead& twin)
{
    SC_Mission live;
    live.Achievement.reserve(twin.Achievement.size());
    for (const SC_Achievement_ServerRead& achievement : twin.Achievement) {
        live.Achievement.push_back(SC_Achievement{achievement.Purpose, achievement.Count, achievement.Step});
    }
    live.DailyMission.reserve(twin.DailyMission.size());
    for (const SC_DailyMission_ServerRead& mission : twin.DailyMission) {
        live.DailyMission.push_back(SC_DailyMission{mission.ID, mission.Count, mission.GetReward});
    }
    return live;
}

SC_UserInfo::MailList LiveSections::Mail(const SC_UserInfo_ServerRead::MailList& twins)
{
    SC_UserInfo::MailList live;
    live.reserve(twins.size());
    for (const SC_Mail_ServerRead& twin : twins) {
        const auto reward = EnumToName(twin.Reward);
        live.push_back(SC_Mail{twin.Seq, reward ? std::string(*reward) : std::string(), twin.RewardAmount, twin.Msg, twin.Msg_En});
    }
    return live;
}

SC_Inventory LiveSections::Inventory(const SC_Inventory_ServerRead& twin)
{
    SC_Inventory live;
    for (const auto& [name, count] : twin.Dic_Inventory) {
        live.Dic_Inventory.TryAdd(name, SC_InventoryData{count, false});
    }
    return live;
}

SC_UserInfo::AdventureMap LiveSections::Adventure(const SC_UserInfo_ServerRead::AdventureMap& twins)
{
    SC_UserInfo::AdventureMap live;
    for (const auto& [key, records] : twins) {
        std::vector<SC_AdventureData> list;
        list.reserve(records.size());
        for (const SC_AdventureData_ServerRead& record : records) {
            list.push_back(SC_AdventureData{record.IsClear, record.ID, record.BestMonsterKillQuantity});
        }
        live.TryAdd(key, std::move(list));
    }
    return live;
}

SC_SeasonPass LiveSections::SeasonPass(const SC_SeasonPass_ServerRead& twin, int _serverseason,
                                       const engine::DateTime& _seasonend)
{
    SC_SeasonPass live;
    live.Season = twin.Season;
    live.BuyGold = twin.BuyGold;
    live.BuyStar = twin.BuyStar;
    live.Step = twin.Step;
    live.Point = twin.Point;
    live.FreeStep = twin.FreeStep;
    live.GoldStep = twin.GoldStep;
    live.StarStep = twin.StarStep;
    live.Time_ChargeDiamond = twin.Time_ChargeDiamond;
    live.Time_ChargeAD = twin.Time_ChargeAD;
    live.ServerSeason = _serverseason;
    live.SeasonEndTime = _seasonend;
    return live;
}

SC_UserInfo::ChapterRewardList LiveSections::ChapterRewardInfo(const SC_UserInfo_ServerRead::ChapterRewardList& twins)
{
    SC_UserInfo::ChapterRewardList live;
    live.reserve(twins.size());
    for (const SC_ChapterRewardInfo_ServerRead& info : twins) {
        live.push_back(SC_ChapterRewardInfo{info.Repeat, info.Chapter, info.Stage, true});
    }
    return live;
}

SC_Shop LiveSections::Shop(const SC_Shop_ServerRead& twin)
{
    SC_Shop live;
    live.AccumulationDiamond = twin.AccumulationDiamond;
    live.AccumulationDiamondStep = twin.AccumulationDiamondStep;
    live.DiamondFirstBuy1 = twin.DiamondFirstBuy1;
    live.DiamondFirstBuy2 = twin.DiamondFirstBuy2;
    live.DiamondFirstBuy3 = twin.DiamondFirstBuy3;
    live.DiamondFirstBuy4 = twin.DiamondFirstBuy4;
    live.DiamondFirstBuy5 = twin.DiamondFirstBuy5;
    live.HeroStore_RemainTime = twin.HeroStore_RemainTime;
    live.HeroID1 = twin.HeroID1;
    live.HeroID2 = twin.HeroID2;
    live.HeroID3 = twin.HeroID3;
    live.HeroID4 = twin.HeroID4;
    live.BuyHero1 = twin.BuyHero1;
    live.BuyHero2 = twin.BuyHero2;
    live.BuyHero3 = twin.BuyHero3;
    live.BuyHero4 = twin.BuyHero4;
    live.BuffTime1 = twin.BuffTime1;
    live.BuffTime2 = twin.BuffTime2;
    live.BuffTime3 = twin.BuffTime3;
    live.BuffTime4 = twin.BuffTime4;
    live.VoltBuy1 = twin.VoltBuy1;
    live.VoltBuy2 = twin.VoltBuy2;
    live.VoltBuy3 = twin.VoltBuy3;
    live.VoltBuy4 = twin.VoltBuy4;
    live.VoltBuy5 = twin.VoltBuy5;
    live.DiaBuy1 = twin.DiaBuy1;
    live.DiaBuy2 = twin.DiaBuy2;
    live.DiaBuy3 = twin.DiaBuy3;
    live.DiaBuy4 = twin.DiaBuy4;
    live.DiaBuy5 = twin.DiaBuy5;
    live.DiaBuy6 = twin.DiaBuy6;
    live.DiaADTime = twin.DiaADTime;
    live.GoldADTime = twin.GoldADTime;
    live.GetFirstInAppPackage = twin.GetFirstInAppPackage;
    live.PackageLimit2 = twin.PackageLimit2;
    live.PackageLimit3 = twin.PackageLimit3;
    live.PackageLimit4 = twin.PackageLimit4;
    live.PackageLimit5 = twin.PackageLimit5;
    live.PackageLimit6 = twin.PackageLimit6;
    live.Package30Days2Step = twin.Package30Days2Step;
    live.PackageMonthTime1 = twin.PackageMonthTime1;
    live.PackageMonthTime2 = twin.PackageMonthTime2;
    live.PackageMonthTime3 = twin.PackageMonthTime3;
    live.PackageMonthTime4 = twin.PackageMonthTime4;
    live.Package30DaysTime1 = twin.Package30DaysTime1;
    live.Package30DaysTime2 = twin.Package30DaysTime2;
    live.PackageWeeklyTime1 = twin.PackageWeeklyTime1;
    live.PackageWeeklyTime2 = twin.PackageWeeklyTime2;
    live.PackageWeeklyTime3 = twin.PackageWeeklyTime3;
    live.PackageWeeklyTime4 = twin.PackageWeeklyTime4;
    live.PackageWeeklyTime5 = twin.PackageWeeklyTime5;
    live.PackageWeeklyTime6 = twin.PackageWeeklyTime6;
    live.PackageDailyTime1 = twin.PackageDailyTime1;
    live.PackageDailyTime2 = twin.PackageDailyTime2;
    live.PackageDailyTime3 = twin.PackageDailyTime3;
    return live;
}

std::shared_ptr<SC_UserInfo> LiveSections::Account(const SC_UserInfo_ServerRead& document, int _curpvpversion,
                                                   int _serverseason, const engine::DateTime& _seasonend)
{
    auto live = std::make_shared<SC_UserInfo>();
    live->PvPRewardDisplay = document.PvPRewardDisplay;
    live->NewPvPPoint = document.NewPvPPoint;
    live->NewPvPRank = document.NewPvPRank;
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
