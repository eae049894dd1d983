#pragma once
// Game-wide constants, duel league rules, statistic and storage-key names, a few small rule tables and
// the run-time state that several screens share.

#include <map>

#include "data/eItem.h"
#include "data/ePcSymbol.h"
#include "data/ePcWeapon.h"
#include "data/eRelicSort.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"

class TimeAttackCard;
namespace engine::ui {
class ScrollView;
}

/// The game's constants and shared run-time state (all static). The run-time state is kept per engine
/// world and never saved.
class MyValue {
public:
    MyValue() = delete;

    // ------------------------------------------------------------ constants

    /// Levels per equipment kind in the weapon-skill table.
    static constexpr int MaxWeaponSkillLevel = 10;
    /// Stages of one chapter map.
    static constexpr int StagePerChapter = 15;
    /// Repeat rounds of the main road.
    static constexpr int MaxRepeat = 20;
    /// Diamonds a nickname change costs.
    static constexpr int NicknamechangeDiamond = 300;
    /// Server-clock hours (0-23) at which the second event key is refilled.
    static constexpr int FillEventKey2Time1 = 0;
    static constexpr int FillEventKey2Time2 = 3;
    static constexpr int FillEventKey2Time3 = 9;
    /// Minutes: bounds of the random wait before the next drop box.
    static constexpr float MinItemTime = 4.0f;
    static constexpr float MaxItemTime = 8.0f;
    /// Minutes: bounds of the random wait before the next diamond box.
    static constexpr float MinItemDiaTime = 5.0f;
    static constexpr float MaxItemDiaTime = 11.0f;
    /// Spacing of the chat cards, in UI units.
    static constexpr float ChatCardGap = 85.0f;

    /// Duel league thresholds in points; League1 is also a new account's duel points.
    static constexpr int League1 = 1000;
    static constexpr int League2 = 1500;
    static constexpr int League3 = 2500;
    static constexpr int League4 = 3500;
    static constexpr int League5 = 5000;
    static constexpr int League6 = 6500;
    static constexpr int League7 = 9000;

    /// Back-end statistic of the duel points.
    static constexpr const char* PvPLeaderBoard = "WeeklyPvP";
    /// Back-end statistic of the furthest stage.
    static constexpr const char* StageLeaderBoard = "Best Stage";

    /// Preference keys. "{0}" in PCLevelEncryptKey is the hero's card index.
    static constexpr const char* PCLevelEncryptKey = "PC_{0}_Level";
    static constexpr const char* GoldEncryptKey = "Money_Gold";
    static constexpr const char* VoltEncryptKey = "Money_Volt";
    static constexpr const char* ExpEncryptKey = "Common_Exp";
    static constexpr const char* Rejoin_Time = "Save_Time";
    static constexpr const char* SendCommonTime = "SendCommonTime";
    static constexpr const char* OptionKey_Sound = "Option_Sound";
    static constexpr const char* OptionKey_Resolution = "Option_Resolution";
    static constexpr const char* OptionKey_Framelimit = "Option_Framelimit";
    static constexpr const char* OptionKey_MoneyEffect = "Option_MoneyEffect";

    /// Keys of the account's side-mode records.
    static constexpr const char* Adventure_TimeAttack = "TimeAttack";
    static constexpr const char* Adventure_GolVolAttack = "GolVolAttack";
    /// Name of the mission screen's refresh action in the per-second refresh.
    static constexpr const char* DataCheck_DailyMission = "DailyMission";

    // ------------------------------------------------------------ shared run-time state (per world)

    /// The offline reward counts from the local "Save_Time" (false at start).
    static bool& OneCheckReJoin();
    /// The account's Common timestamp when it was newer than the local one (the zero date at start).
    static engine::DateTime& OneChekTime();
    /// The draw screens' continue-drawing toggle.
    static bool& ContinueDrawing();
    /// The duel lobby's continuous-duel toggle.
    static bool& ContinuousPvP();
    /// Set when the in-game menu opens; its paging waits once and clears it.
    static bool& OnDragCenterDelay();
    /// The selected stage cards of the time-attack and gold-raid lobbies (none at start).
    static engine::Ref<TimeAttackCard>& SelectCard_TimeAttack();
    static engine::Ref<TimeAttackCard>& SelectCard_GolVolAttack();
    /// Those lobbies' scroll views (none at start).
    static engine::Ref<engine::ui::ScrollView>& ScrollView_TimeAttack();
    static engine::Ref<engine::ui::ScrollView>& ScrollView_GolVolAttack();
    /// Items marked new for the badges.
    static std::map<ePcWeapon, bool>& dic_newWeapon();
    static std::map<ePcSymbol, bool>& dic_newSymbol();
    /// Heroes marked new, by card index.
    static std::map<int, bool>& dic_newPC();
    static std::map<eRelicSort, bool>& dic_newRelic();

    // ------------------------------------------------------------ rules

    /// The stat factor of transcendence level `iTranscend`: 1 at level 0, else 1.55 x 1.6 x 1.65 x ...
    /// (one factor per level, single precision). `iJob` is not used.
    static float Get_HeroTranscendValue(int iJob, int iTranscend);
    /// The chance (0-1) of transcending from level `iTranscend` (0-9); 0 outside those levels.
    static float Get_HeroTranscendRandom(int iTranscend);
    /// The bonus share of the owned profile items of one kind (Frame or Heroface) of the player's
    /// account (bEnemy false) or the duel opponent's: 0 below 2 items, 1.0 for 2 up to 120 for 24; more
    /// than 24 count as 24.
    static double Get_ProfileBuff(eItem _itemtype, bool bEnemy);
    /// League 1-7 of a point total.
    static int Get_League(int _point);
    /// Threshold of league 2-7; League1 for any other value.
    static int Get_LeaguePoint(int _league);
    /// Hero stones of the season-end duel reward for the point total the new season starts from.
    static int Get_LeagueStone(int _lastpoint);
};
