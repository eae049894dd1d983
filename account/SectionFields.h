#pragma once
// The fields a live section and its wire twin share under the same names, copied in either
// direction (the download and the section save). What differs on the wire stays with the caller.

#include <utility>
#include <vector>

/// The Common fields both sides hold as they stand: all but the current season, the rank and the draw
/// counters (whose element types differ). The shop and season pass share their declarations instead.
template <class From, class To>
void CopySameCommonFields(const From& from, To& to)
{
    to.PlayTime = from.PlayTime;
    to.Exp = from.Exp;
    to.Money_Gold = from.Money_Gold;
    to.EventKey = from.EventKey;
    to.EventKey2 = from.EventKey2;
    to.Money_Gem = from.Money_Gem;
    to.Money_Volt = from.Money_Volt;
    to.Money_WeaponStone = from.Money_WeaponStone;
    to.Money_SymbolStone = from.Money_SymbolStone;
    to.Money_HeroStone = from.Money_HeroStone;
    to.Money_Resurrection = from.Money_Resurrection;
    to.FillEventKey2 = from.FillEventKey2;
    to.Equip_Weapon_Seq = from.Equip_Weapon_Seq;
    to.Equip_Symbol_Seq = from.Equip_Symbol_Seq;
    to.ProfileName = from.ProfileName;
    to.Stage = from.Stage;
    to.Chapter = from.Chapter;
    to.Repeat = from.Repeat;
    to.MaxStage = from.MaxStage;
    to.MaxChapter = from.MaxChapter;
    to.MaxRepeat = from.MaxRepeat;
    to.ProfileHeroID = from.ProfileHeroID;
    to.ProfileFrameID = from.ProfileFrameID;
    to.AttendanceStep = from.AttendanceStep;
    to.TimeAttack_Ticket = from.TimeAttack_Ticket;
    to.TimeAttack_BuyTicket = from.TimeAttack_BuyTicket;
    to.PVP_Ticket = from.PVP_Ticket;
    to.PVP_BuyTicket = from.PVP_BuyTicket;
    to.LastPvPSeason = from.LastPvPSeason;
    to.LastPvPScore = from.LastPvPScore;
    to.PvPJoin1 = from.PvPJoin1;
    to.PvPJoin2 = from.PvPJoin2;
    to.PvPJoin3 = from.PvPJoin3;
    to.UserLevelRewardBoxCount = from.UserLevelRewardBoxCount;
    to.QuestID = from.QuestID;
    to.QuestCount = from.QuestCount;
    to.GolVolAttack_Ticket = from.GolVolAttack_Ticket;
    to.GolVolAttack_BuyTicket = from.GolVolAttack_BuyTicket;
    to.PvPWinCount = from.PvPWinCount;
    to.DailyMissionResetTime = from.DailyMissionResetTime;
    to.AttendanceTime = from.AttendanceTime;
    to.TicketResetTime = from.TicketResetTime;
    to.Time_GetItemBox = from.Time_GetItemBox;
    to.Time_GetDiaBox = from.Time_GetDiaBox;
    to.SendCommonTime = from.SendCommonTime;
    to.NotificationAgreeDaytime = from.NotificationAgreeDaytime;
    to.NotificationAgreeNighttime = from.NotificationAgreeNighttime;
    to.list_ObtainProfile = from.list_ObtainProfile;
}

/// A list of `To` built from a list of twins of the other side, element by element.
template <class To, class FromList, class Convert>
std::vector<To> ConvertEach(const FromList& from, Convert convert)
{
    std::vector<To> to;
    to.reserve(from.size());
    for (const auto& item : from) {
        to.push_back(convert(item));
    }
    return to;
}

/// A keyed map of the other side, each value converted; keys keep their order.
template <class ToMap, class FromMap, class Convert>
ToMap ConvertEachValue(const FromMap& from, Convert convert)
{
    ToMap to;
    for (const auto& [key, value] : from) {
        to.TryAdd(key, convert(value));
    }
    return to;
}

template <class To, class From>
To SameEquipment(const From& item)
{
    return To{item.EquipmentID, item.Level, item.MaxLevel, item.Amount, item.Obtained};
}

template <class To, class From>
To SameRelic(const From& relic)
{
    return To{relic.Amount, relic.Level, relic.TranscendenceLevel, relic.Obtained};
}

template <class To, class From>
To SameDrawlots(const From& counter)
{
    return To{counter.ADTime, counter.DrawlotsTicket, counter.DrawlotsCount, counter.DrawlotsBounsIndex};
}

template <class To, class From>
To SameAdventureRecord(const From& record)
{
    return To{record.IsClear, record.ID, record.BestMonsterKillQuantity};
}

/// Both mission lists copied; the caller names the two element types of its side.
template <class To, class AchievementTo, class DailyTo, class From>
To SameMissions(const From& from)
{
    To to;
    to.Achievement = ConvertEach<AchievementTo>(
        from.Achievement, [](const auto& a) { return AchievementTo{a.Purpose, a.Count, a.Step}; });
    to.DailyMission = ConvertEach<DailyTo>(
        from.DailyMission, [](const auto& m) { return DailyTo{m.ID, m.Count, m.GetReward}; });
    return to;
}
