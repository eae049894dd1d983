#pragma once
// The wire form of the Common section (51 members).

#include <cstdint>
#include <string>
#include <vector>

#include "account/SC_Drawlots_ServerRead.h"
#include "engine/core/DateTime.h"

/// The Common section of the account document. A new one holds Chapter 1, AttendanceStep 1 and
/// LastPvPScore 1000, everything else zero, false or empty: the values a reader keeps for members a
/// document lacks. CurPvPSeason and LastPvPRank are always written as 0.
class SC_Common_ServerRead {
public:
    double PlayTime = 0.0;
    double Exp = 0.0;
    double Money_Gold = 0.0;
    double EventKey = 0.0;
    double EventKey2 = 0.0;
    double Money_Gem = 0.0;
    double Money_Volt = 0.0;
    double Money_WeaponStone = 0.0;
    double Money_SymbolStone = 0.0;
    double Money_HeroStone = 0.0;
    double Money_Resurrection = 0.0;
    std::uint8_t FillEventKey2 = 0;
    std::string Equip_Weapon_Seq;
    std::string Equip_Symbol_Seq;
    std::string ProfileName;
    int Stage = 0;
    int Chapter = 1;
    int Repeat = 0;
    int MaxStage = 0;
    int MaxChapter = 0;
    int MaxRepeat = 0;
    int ProfileHeroID = 0;
    int ProfileFrameID = 0;
    int AttendanceStep = 1;
    int TimeAttack_Ticket = 0;
    int TimeAttack_BuyTicket = 0;
    int PVP_Ticket = 0;
    int PVP_BuyTicket = 0;
    int CurPvPSeason = 0;
    int LastPvPSeason = 0;
    int LastPvPScore = 1000;
    /// Twin-only member: no live field; always 0.
    int LastPvPRank = 0;
    int PvPJoin1 = 0;
    int PvPJoin2 = 0;
    int PvPJoin3 = 0;
    int UserLevelRewardBoxCount = 0;
    int QuestID = 0;
    int QuestCount = 0;
    int GolVolAttack_Ticket = 0;
    int GolVolAttack_BuyTicket = 0;
    int PvPWinCount = 0;
    engine::DateTime DailyMissionResetTime;
    engine::DateTime AttendanceTime;
    engine::DateTime TicketResetTime;
    engine::DateTime Time_GetItemBox;
    engine::DateTime Time_GetDiaBox;
    engine::DateTime SendCommonTime;
    /// Weapon, symbol, hero, relic.
    std::vector<SC_Drawlots_ServerRead> list_Drawlots;
    std::vector<int> list_ObtainProfile;
    bool NotificationAgreeDaytime = false;
    bool NotificationAgreeNighttime = false;

    /// A new list holding list_ObtainProfile in order.
    std::vector<int> Get_ObtainList() const { return list_ObtainProfile; }
};
