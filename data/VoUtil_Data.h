#pragma once
// The data layer's part of the VoUtil namespace: the operations only data/ defines (framework/VoUtil.h
// declares the framework's). Implemented in VoUtil_Rewards.cpp, VoUtil_Drops.cpp, VoUtil_Targets.cpp
// and VoUtil_Missions.cpp.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// Types of the item rules and of combat that the reward, drop and target operations name.
class Actor;
enum class eItem : int;
enum class eGrade : int;
enum class ePurpose : int;
enum class eWeaponGrade : int;

namespace VoUtil {

// ------------------------------------------------------- rewards and item presentation (data/VoUtil_Rewards.cpp)

/// Grants one reward to the live account and marks the section it changed (money kinds through
/// the money operation, boxes and packs through the inventory). True when granted; Frame,
/// Heroface, the passes, UnlimitedBuffs and Buff1-Buff4 change nothing and are granted. Refused
/// with an error line and false, changing nothing: no live account or section, a kind that is
/// unknown or not granted here (None, StarPoint, EventKey2, 83-89, Max), an empty id for Weapon,
/// Symbol, Hero or Relic, an id without its account entry (Hero: or without its hero row), an
/// amount that is negative, NaN or infinite, or one too large for the count it goes to.
bool Add_eItem(eItem _item, const std::string& _id, double _amount);
/// The display name of a kind; kinds 17-67, 76 and 84-87 read their item row's localised name
/// ("" with an error line when the row is missing); Buff1-Buff4 give "".
std::string Get_eItemName(eItem _item);
/// The icon sprite name of a kind; for Weapon, Symbol, Hero and Relic that of the row `_id`
/// names ("" when there is none); "" for kinds without an icon.
std::string Get_eItemSpriteName(eItem _item, const std::string& _id);
/// The label colour tag "[rrggbb]" of an equipment grade (`equipment`) or a hero tier.
std::string Get_GradeColor(bool equipment, eWeaponGrade _grade);
/// Get_GradeColor followed by the grade's name ("[f35353]S").
std::string Get_EquipmentGradeColor(bool equipment, eWeaponGrade _grade);
/// The hero rank title of a tier F-B; "" for the others.
std::string Get_PlayerGrade(eWeaponGrade eGrade);
/// The web colour "#RRGGBB" of a skill grade ("#DCDCDC" for grades without one of their own).
std::string Get_GradeWebColor(eGrade _grade);
/// The web colour as a label colour tag: "[RRGGBB]".
std::string Get_GradeColorString(eGrade _grade);
/// The web colour as a colour value (alpha 1); white when the text does not parse.
engine::Color Get_GradeColor(eGrade _grade);

// ------------------------------------------------------- drops, buffs, stats (data/VoUtil_Drops.cpp)

/// The kind one drop box holds, from integer draws over [0, 1001); without `bGetEventKey` the
/// first draw is over [401, 1001), so EventKey never comes.
eItem GetDropItem(bool bGetEventKey);
/// Diamonds in one diamond box: 20-40, 40-80, 100-200 or 500-700 (900, 90, 8, 3 in 1001).
double GetDiaCount();
/// The factor of shop buff `_buff` (1-4) for a side (`bEnemy`: the duel opponent): while its
/// timer is above 0, 4, 2, 1.5, 2; else 0 for buff 1 (it is added) and 1 for the others. 1 for
/// any other buff number. A side without an account or shop counts as having no buff.
float Doyouhaveabuff(int _buff, bool bEnemy);
/// An equipment stat at level `_lv` (from 1; 0 reads as 1): `_base` x `_perlevel`^(lv - 1) with
/// `_pow`, else `_base` + `_perlevel` x (lv - 1); single precision.
float Get_EquipmentStat(bool _pow, float _base, float _perlevel, std::uint64_t _lv);
/// "만렙" at level 99999; otherwise GetStringNum(stat x `fRadio`, two decimals) and "%" with `bPercent`.
std::string Get_EquipmentStatString(bool _pow, float _base, float _perlevel, std::uint64_t _lv,
                                    float fRadio, bool bPercent);

// ------------------------------------------------------- target choice (data/VoUtil_Targets.cpp)

/// Actors by id: hero index or wave sequence id.
using ActorDictionary = std::map<int, engine::Ref<Actor>>;
/// The attacker's target. In the duel: the nearest live, active hero of the other side (ties to
/// the earlier one in the list; `dicMobCollsion` and `fLen` unused). Otherwise the wave's nearest
/// monster not in `dicMobCollsion` within `fLen` (-1: any distance). Null when there is none.
Actor* GetEnemyActor(bool m_bEnemy, engine::Vector3 pos, const ActorDictionary& dicMobCollsion, float fLen,
                     bool bYZero);
/// The attacker's possible targets: in the duel the other side's heroes by index, otherwise the
/// current wave by sequence id; null without them.
const ActorDictionary* GetDicEnemyActor(bool m_bEnemy);
/// Whether the attacker's side has anything to attack: in the duel the other side's hero list is
/// not empty; otherwise the wave manager exists and its current wave holds a monster.
bool IsAttack(bool m_bEnemy);

// ------------------------------------------------------- mission bookkeeping (data/VoUtil_Missions.cpp)

/// Adds `_addcount` to the live account's daily mission of the purpose (the one of the purpose's
/// first daily row) and shows the HUD's mission badge once it reaches the row's Count while its
/// reward is not taken. Nothing without the row, the record or the account. Marks nothing.
void Set_MyDailyMissionServerData(ePurpose _p, int _addcount);
/// Adds `_addcount` to the purpose's achievement and shows the mission badge when the next
/// step's Count is reached and a step is left to claim. Nothing without the record. Marks nothing.
void Set_MyAchievementServerData(ePurpose _p, int _addcount);
/// The Count of the purpose's achievement; 0 without the record.
double Get_MyAchievemnetCount(ePurpose _p);
/// True when some daily mission's reward can be taken (MissionBookkeeping::CanGetDailyMission).
bool CanGetDailyMission();
/// True when some achievement has reached its next step's Count with a step left to claim.
bool CanGetAchievement();
/// Midnight at the start of the server day after the server clock's day.
engine::DateTime Get_NextDay();

}  // namespace VoUtil
