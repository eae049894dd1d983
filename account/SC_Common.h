#pragma once
// The Common section of the live account (section a1_Common).

#include <cstdint>
#include <string>
#include <vector>

#include "account/SC_Drawlots.h"
#include "data/eItem.h"
#include "engine/core/DateTime.h"

/// Currencies, progress, profile, tickets, duel data, guide quest, timers and draw counters. A new
/// record holds 0, false or empty everywhere; the login-time upkeep gives a new account its values.
/// Dates are server date-times.
class SC_Common {
public:
    /// Total play time in seconds.
    double PlayTime = 0.0;
    /// Account experience.
    double Exp = 0.0;
    double Money_Gold = 0.0;
    double EventKey = 0.0;
    double EventKey2 = 0.0;
    /// Diamonds.
    double Money_Gem = 0.0;
    double Money_Volt = 0.0;
    double Money_WeaponStone = 0.0;
    double Money_SymbolStone = 0.0;
    double Money_HeroStone = 0.0;
    /// Resurrection items held (whole numbers).
    double Money_Resurrection = 0.0;
    /// Today's EventKey2 refills given [0, 3].
    std::uint8_t FillEventKey2 = 0;
    /// Name of the equipped weapon (a key of SC_UserInfo.Weapons).
    std::string Equip_Weapon_Seq;
    /// Name of the equipped symbol (a key of SC_UserInfo.Symbols).
    std::string Equip_Symbol_Seq;
    /// The nickname.
    std::string ProfileName;
    /// Hero face of the profile (a profile-table id).
    int ProfileHeroID = 0;
    /// Profile frame (a profile-table id).
    int ProfileFrameID = 0;
    /// Current stage of the current map [1, 15].
    int Stage = 0;
    /// Current map of the main road [1, 5].
    int Chapter = 0;
    /// Current repeat of the main road [1, 20].
    int Repeat = 0;
    /// Furthest stage reached within MaxChapter of MaxRepeat.
    int MaxStage = 0;
    /// Furthest map reached within MaxRepeat.
    int MaxChapter = 0;
    /// Furthest repeat reached.
    int MaxRepeat = 0;
    int AttendanceStep = 0;
    /// Free time-attack tickets.
    int TimeAttack_Ticket = 0;
    /// Bought time-attack tickets.
    int TimeAttack_BuyTicket = 0;
    /// Free duel tickets.
    int PVP_Ticket = 0;
    /// Bought duel tickets.
    int PVP_BuyTicket = 0;
    /// The current weekly duel season (set at every log-in).
    int CurPvPSeason = 0;
    /// The duel season the player last took part in.
    int LastPvPSeason = 0;
    /// Duel points after the last duel.
    int LastPvPScore = 0;
    /// Duel deck: hero card indexes, 0 = empty.
    int PvPJoin1 = 0;
    int PvPJoin2 = 0;
    int PvPJoin3 = 0;
    /// Account-level reward boxes opened.
    int UserLevelRewardBoxCount = 0;
    /// ID of the running guide quest; -1 when all are done.
    int QuestID = 0;
    /// Progress of the running guide quest.
    int QuestCount = 0;
    /// Free gold-raid tickets.
    int GolVolAttack_Ticket = 0;
    /// Bought gold-raid tickets.
    int GolVolAttack_BuyTicket = 0;
    /// Duel championships won.
    int PvPWinCount = 0;
    engine::DateTime DailyMissionResetTime;
    engine::DateTime AttendanceTime;
    engine::DateTime TicketResetTime;
    engine::DateTime Time_GetItemBox;
    engine::DateTime Time_GetDiaBox;
    /// Server time of the last save of this section.
    engine::DateTime SendCommonTime;
    /// Draw counters by eShopDrawlots: 0 weapon, 1 symbol, 2 hero, 3 relic.
    std::vector<SC_Drawlots> list_Drawlots;
    /// Owned profile items (frame and hero-face ids).
    std::vector<int> list_ObtainProfile;
    bool NotificationAgreeDaytime = false;
    bool NotificationAgreeNighttime = false;

    /// ProfileName, the suffix "(PvP 우승 {n}회)" when asked and PvPWinCount > 0, then "|" frame "|"
    /// hero face "|" account level (0 while the level table is not loaded).
    std::string Get_Displayname(bool _withPvPWin) const;
    /// Stage := _value clamped to [1, 15]; a new furthest stage posts "Best Stage" and shows the
    /// first-clear panel.
    void Set_Stage(int _value);
    /// Chapter := _value clamped to [1, 5]; a new furthest map (MaxStage back to 1) posts and shows as above.
    void Set_Chapter(int _value);
    /// Repeat := _value clamped to [1, 20]; a new furthest repeat (maxima (Repeat, 1, 1)) posts and shows.
    void Set_Repeat(int _value);
    /// MaxRepeat x 100,000,000 + MaxChapter x 10,000 + MaxStage in 32-bit arithmetic (2,000,050,015 at most).
    int Get_StagePoint() const;
    /// Exp += _add and the new total is backed up under "Common_Exp". Marks nothing.
    void Add_Exp(double _add);
    /// A new list of the owned profile items, in order.
    std::vector<int> Get_ObtainList() const;
    /// Free + bought tickets of a side mode (TimeAttackTicket, GoldVoltAttackTicket, PvPTicket); 0 otherwise.
    int Get_TicketAmount(eItem _item) const;
    /// LastPvPSeason := _version; marks Common.
    void Set_LastSeason(int _version);
    /// LastPvPScore := _score; marks Common.
    void Set_LastScore(int _score);
    /// QuestID := the next guide quest's ID (-1 after the last; unchanged when no row has it);
    /// QuestCount := 0; marks Common.
    void Set_NextQuestID();
    /// QuestCount += _count. Marks nothing.
    void Add_QuestCount(int _count);
    /// The balance field of a kind held as a plain number (gold, diamonds, volts, stones, event keys), or null.
    double* Balance(eItem type);
    const double* Balance(eItem type) const;

private:
    /// The statistic post and the first-clear panel of a new furthest point.
    void ReachedNewMaximum() const;
};
