#pragma once
// One hero skill of the live account.

/// A skill level, kept in SC_PC.Skills under the skill's eSkill name.
class SC_Skill {
public:
    int Level = 0;

    /// Level += _add (may be negative).
    void Add_PCSkillLevel(int _add) { Level += _add; }
};
