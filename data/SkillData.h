#pragma once
// One hero skill (a row of Table_Skill), with its level, effect and stone-cost formulas.

#include <cstdint>
#include <string>

#include "data/eSkill.h"

/// A skill row, read-only after loading. The row is shared by every hero body holding the skill, so the
/// bodies count their cool-downs and uses on clocks of their own; the row keeps the lengths.
class SkillData {
public:
    /// The row's key.
    eSkill SkillID = static_cast<eSkill>(0);
    /// Effect value at level 0.
    float Value1 = 0.0f;
    /// Effect value added per level; also the skill's cool-down in seconds.
    float Value2 = 0.0f;
    /// Third effect value (skill-specific).
    float Value3 = 0.0f;
    /// Fourth effect value (skill-specific).
    float Value4 = 0.0f;
    /// Distance to the target within which a companion, or the main hero under auto-skill, casts it.
    float CastingLen = 0.0f;
    /// Level cap; also scales the stone cost.
    int MaxLv = 0;
    /// A passive stat skill.
    bool Passive = false;
    /// A passive skill that also applies to main heroes.
    bool IncludeMain = false;
    /// The line shown on the hero's HP bar for 1.2 s when it casts the skill.
    std::string Talk;
    /// Base of the stone cost.
    std::uint64_t BaseStone = 0;
    /// The "SkillID" cell's text: the key of the skill in a hero's skill records, its icon sprite and
    /// the localisation key of its name.
    std::string SkillName;
    /// SkillName + "_Desc": the localisation key of the description.
    std::string SkillDesc;

    /// Run-time: Value1 at load.
    float fMaxTime1 = 0.0f;
    /// Seconds since the last cast: 0 at load and left so (each body keeps its own clock).
    float fAccumTime2 = 0.0f;
    /// Run-time: the cool-down, Value2 at load.
    float fMaxTime2 = 0.0f;
    /// A use counter: 0 at load and left so (each body keeps its own counter).
    int iAccumCount = 0;

    /// The skill's level for the hero with card index `_pc` of the player's account (bEnemy false) or of
    /// the duel opponent's; 1 when that account, hero or skill record is missing.
    int Get_Level(bool bEnemy, int _pc) const;
    /// Value1 + Value2 x (level + 1 when `_nextlevel`), in single precision.
    float Get_Value_perLevel(bool bEnemy, int _pc, bool _nextlevel) const;
    /// Hero stones for the next level, unrounded, less the player's own hero-stone relic percentage
    /// (whatever bEnemy says); never below 0.
    double Get_NeedStoneAmount(bool bEnemy, int _pc) const;
};
