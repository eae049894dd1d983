/*
 * Maps each account record to its JSON form by handing a callback the key and a reference to the
 * member, one pair per call. Overload resolution picks the list from the record's type, and a
 * const record yields const references, so one list serves both directions. The writer appends
 * keys in the order of these calls, while the reader looks each key up and so does not depend on
 * order. Nested records, lists and maps are not entered here: the callback's own overloads do
 * that, coming back to Visit for each nested twin.
 */
#pragma once
// The members of every wire twin, by JSON name, in declared order: the one list the writer and the
// reader walk. Stored documents and other players' clients rely on these names as spelled here.

#include <concepts>
#include <type_traits>

#include "account/SC_UserInfo_ServerRead.h"

/// Self is the twin T, const or not.
template <class Self, class T>
concept TwinOf = std::same_as<std::remove_const_t<Self>, T>;

/// Calls f(name, member) for each member of a twin, in the document's order.
class AccountDocumentMembers {
public:
    // Visit is static and keeps no state, so there is nothing to construct.
    AccountDocumentMembers() = delete;

    // The constraint makes the overloads distinct: they share one signature, and without it a call
    // would be ambiguous. It needs the exact type, so a class derived from a twin does not match.
    // A new twin needs its own overload here before WireTwin accepts it, and a new member needs
    // its own line, or it is neither written nor read and no error line reports it.
    template <TwinOf<SC_UserInfo_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        // Keys are string literals because the reader keeps views of them, not copies, while it
        // builds the path for an error line. Within one overload each key must be unique: the
        // writer appends to the object without looking for duplicates.
        f("Common", s.Common);
        f("Weapons", s.Weapons);
        f("Symbols", s.Symbols);
        f("Relics", s.Relics);
        f("PC", s.PC);
        f("Missions", s.Missions);
        f("Mail", s.Mail);
        f("Inventory", s.Inventory);
        f("Adventure", s.Adventure);
        f("SeasonPass", s.SeasonPass);
        // The reader treats the records of this section specially: it sets their GetReward after
        // the members are read.
        f("ChapterRewardInfo", s.ChapterRewardInfo);
        f("Shop", s.Shop);
        f("PvPRewardDisplay", s.PvPRewardDisplay);
        f("NewPvPPoint", s.NewPvPPoint);
        f("NewPvPRank", s.NewPvPRank);
    }

    // The key is the member's own spelling. Changing only the string would still compile, but a
    // stored value under the old key would no longer be found and the member would keep its
    // initial value.
    template <TwinOf<SC_Common_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("PlayTime", s.PlayTime);
        f("Exp", s.Exp);
        f("Money_Gold", s.Money_Gold);
        f("EventKey", s.EventKey);
        f("EventKey2", s.EventKey2);
        f("Money_Gem", s.Money_Gem);
        f("Money_Volt", s.Money_Volt);
        f("Money_WeaponStone", s.Money_WeaponStone);
        f("Money_SymbolStone", s.Money_SymbolStone);
        f("Money_HeroStone", s.Money_HeroStone);
        f("Money_Resurrection", s.Money_Resurrection);
        f("FillEventKey2", s.FillEventKey2);
        f("Equip_Weapon_Seq", s.Equip_Weapon_Seq);
        f("Equip_Symbol_Seq", s.Equip_Symbol_Seq);
        f("ProfileName", s.ProfileName);
        // Stage, Chapter and Repeat are passed independently of their Max counterparts. Nothing in
        // this walk compares the two groups, so a document may hold a Stage above MaxStage and
        // both are read as stored.
        f("Stage", s.Stage);
        f("Chapter", s.Chapter);
        f("Repeat", s.Repeat);
        f("MaxStage", s.MaxStage);
        f("MaxChapter", s.MaxChapter);
        f("MaxRepeat", s.MaxRepeat);
        f("ProfileHeroID", s.ProfileHeroID);
        f("ProfileFrameID", s.ProfileFrameID);
        f("AttendanceStep", s.AttendanceStep);
        f("TimeAttack_Ticket", s.TimeAttack_Ticket);
        f("TimeAttack_BuyTicket", s.TimeAttack_BuyTicket);
        f("PVP_Ticket", s.PVP_Ticket);
        f("PVP_BuyTicket", s.PVP_BuyTicket);
        f("CurPvPSeason", s.CurPvPSeason);
        f("LastPvPSeason", s.LastPvPSeason);
        f("LastPvPScore", s.LastPvPScore);
        f("LastPvPRank", s.LastPvPRank);
        f("PvPJoin1", s.PvPJoin1);
        f("PvPJoin2", s.PvPJoin2);
        f("PvPJoin3", s.PvPJoin3);
        f("UserLevelRewardBoxCount", s.UserLevelRewardBoxCount);
        f("QuestID", s.QuestID);
        f("QuestCount", s.QuestCount);
        f("GolVolAttack_Ticket", s.GolVolAttack_Ticket);
        f("GolVolAttack_BuyTicket", s.GolVolAttack_BuyTicket);
        f("PvPWinCount", s.PvPWinCount);
        f("DailyMissionResetTime", s.DailyMissionResetTime);
        f("AttendanceTime", s.AttendanceTime);
        f("TicketResetTime", s.TicketResetTime);
        f("Time_GetItemBox", s.Time_GetItemBox);
        f("Time_GetDiaBox", s.Time_GetDiaBox);
        f("SendCommonTime", s.SendCommonTime);
        // Containers are passed whole. The callback decides how to treat the elements, and an
        // element that is itself a twin gets its own Visit.
        f("list_Drawlots", s.list_Drawlots);
        f("list_ObtainProfile", s.list_ObtainProfile);
        f("NotificationAgreeDaytime", s.NotificationAgreeDaytime);
        f("NotificationAgreeNighttime", s.NotificationAgreeNighttime);
    }

    template <TwinOf<SC_Drawlots_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("ADTime", s.ADTime);
        f("DrawlotsTicket", s.DrawlotsTicket);
        f("DrawlotsCount", s.DrawlotsCount);
        // The key is spelled DrawlotsBounsIndex in stored documents too, so the spelling has to
        // stay.
        f("DrawlotsBounsIndex", s.DrawlotsBounsIndex);
    }

    // Keys such as Level, Amount and Obtained recur in other twins without clashing, because each
    // twin becomes its own JSON object.
    template <TwinOf<SC_PC_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("CardIndex", s.CardIndex);
        f("Level", s.Level);
        f("TranscendLevel", s.TranscendLevel);
        f("Amount", s.Amount);
        f("Equip", s.Equip);
        f("Obtained", s.Obtained);
        f("AutoJoin", s.AutoJoin);
        f("Skills", s.Skills);
    }

    // A twin of one member is still an object: a skill at level 3 is {"Level":3}, not a bare 3,
    // and the reader refuses the bare number.
    template <TwinOf<SC_Skill_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("Level", s.Level);
    }

    template <TwinOf<SC_Equipment_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("EquipmentID", s.EquipmentID);
        f("Level", s.Level);
        f("MaxLevel", s.MaxLevel);
        f("Amount", s.Amount);
        f("Obtained", s.Obtained);
    }

    template <TwinOf<SC_Relic_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("Amount", s.Amount);
        f("Level", s.Level);
        f("TranscendenceLevel", s.TranscendenceLevel);
        f("Obtained", s.Obtained);
    }

    template <TwinOf<SC_Mission_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("DailyMission", s.DailyMission);
        f("Achievement", s.Achievement);
    }

    template <TwinOf<SC_DailyMission_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("ID", s.ID);
        f("Count", s.Count);
        // Read as stored, unlike the member of the same name in SC_ChapterRewardInfo_ServerRead,
        // which the reader overrides.
        f("GetReward", s.GetReward);
    }

    template <TwinOf<SC_Achievement_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        // An enumeration: written by name, and read by name or by the number of a named value.
        f("Purpose", s.Purpose);
        f("Count", s.Count);
        f("Step", s.Step);
    }

    template <TwinOf<SC_Mail_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("Seq", s.Seq);
        f("Reward", s.Reward);
        f("RewardAmount", s.RewardAmount);
        f("Msg", s.Msg);
        f("Msg_En", s.Msg_En);
    }

    template <TwinOf<SC_Inventory_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        // This wrapper adds a level to the JSON: the contents sit under Dic_Inventory inside the
        // section's object, not directly in the section.
        f("Dic_Inventory", s.Dic_Inventory);
    }

    template <TwinOf<SC_AdventureData_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("IsClear", s.IsClear);
        f("ID", s.ID);
        f("BestMonsterKillQuantity", s.BestMonsterKillQuantity);
    }

    template <TwinOf<SC_SeasonPass_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("BuyGold", s.BuyGold);
        f("BuyStar", s.BuyStar);
        f("Season", s.Season);
        f("Step", s.Step);
        f("Point", s.Point);
        f("FreeStep", s.FreeStep);
        f("GoldStep", s.GoldStep);
        f("StarStep", s.StarStep);
        f("Time_ChargeDiamond", s.Time_ChargeDiamond);
        f("Time_ChargeAD", s.Time_ChargeAD);
        f("ServerSeason", s.ServerSeason);
        f("SeasonEndTime", s.SeasonEndTime);
    }

    template <TwinOf<SC_ChapterRewardInfo_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        // Repeat comes first here and Stage first in SC_Common_ServerRead. That affects just the
        // order of the written text, as reading goes by key.
        f("Repeat", s.Repeat);
        f("Chapter", s.Chapter);
        f("Stage", s.Stage);
        f("GetReward", s.GetReward);
    }

    template <TwinOf<SC_Shop_ServerRead> Self, class F>
    static void Visit(Self& s, F&& f)
    {
        f("AccumulationDiamond", s.AccumulationDiamond);
        f("AccumulationDiamondStep", s.AccumulationDiamondStep);
        f("DiamondFirstBuy1", s.DiamondFirstBuy1);
        f("DiamondFirstBuy2", s.DiamondFirstBuy2);
        f("DiamondFirstBuy3", s.DiamondFirstBuy3);
        f("DiamondFirstBuy4", s.DiamondFirstBuy4);
        f("DiamondFirstBuy5", s.DiamondFirstBuy5);
        f("HeroStore_RemainTime", s.HeroStore_RemainTime);
        // Numbered slots are separate keys, not an array. If HeroID3 is missing, that slot alone
        // keeps its initial value and HeroID4 does not move up; a further slot needs its own line.
        f("HeroID1", s.HeroID1);
        f("HeroID2", s.HeroID2);
        f("HeroID3", s.HeroID3);
        f("HeroID4", s.HeroID4);
        f("BuyHero1", s.BuyHero1);
        f("BuyHero2", s.BuyHero2);
        f("BuyHero3", s.BuyHero3);
        f("BuyHero4", s.BuyHero4);
        f("BuffTime1", s.BuffTime1);
        f("BuffTime2", s.BuffTime2);
        f("BuffTime3", s.BuffTime3);
        f("BuffTime4", s.BuffTime4);
        f("VoltBuy1", s.VoltBuy1);
        f("VoltBuy2", s.VoltBuy2);
        f("VoltBuy3", s.VoltBuy3);
        f("VoltBuy4", s.VoltBuy4);
        f("VoltBuy5", s.VoltBuy5);
        f("DiaBuy1", s.DiaBuy1);
        f("DiaBuy2", s.DiaBuy2);
        f("DiaBuy3", s.DiaBuy3);
        f("DiaBuy4", s.DiaBuy4);
        f("DiaBuy5", s.DiaBuy5);
        f("DiaBuy6", s.DiaBuy6);
        f("DiaADTime", s.DiaADTime);
        f("GoldADTime", s.GoldADTime);
        f("GetFirstInAppPackage", s.GetFirstInAppPackage);
        // The numbering starts at 2. A PackageLimit1 key in a document would match no member and
        // be ignored.
        f("PackageLimit2", s.PackageLimit2);
        f("PackageLimit3", s.PackageLimit3);
        f("PackageLimit4", s.PackageLimit4);
        f("PackageLimit5", s.PackageLimit5);
        f("PackageLimit6", s.PackageLimit6);
        f("Package30Days2Step", s.Package30Days2Step);
        f("PackageMonthTime1", s.PackageMonthTime1);
        f("PackageMonthTime2", s.PackageMonthTime2);
        f("PackageMonthTime3", s.PackageMonthTime3);
        f("PackageMonthTime4", s.PackageMonthTime4);
        f("Package30DaysTime1", s.Package30DaysTime1);
        f("Package30DaysTime2", s.Package30DaysTime2);
        f("PackageWeeklyTime1", s.PackageWeeklyTime1);
        f("PackageWeeklyTime2", s.PackageWeeklyTime2);
        f("PackageWeeklyTime3", s.PackageWeeklyTime3);
        f("PackageWeeklyTime4", s.PackageWeeklyTime4);
        f("PackageWeeklyTime5", s.PackageWeeklyTime5);
        f("PackageWeeklyTime6", s.PackageWeeklyTime6);
        f("PackageDailyTime1", s.PackageDailyTime1);
        f("PackageDailyTime2", s.PackageDailyTime2);
        f("PackageDailyTime3", s.PackageDailyTime3);
    }
};

/// A twin type that AccountDocumentMembers can walk.
template <class T>
concept WireTwin = requires(T& t) { AccountDocumentMembers::Visit(t, [](const char*, auto&) {}); };
