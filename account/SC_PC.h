#pragma once
// One hero of the live account (section a2_PC).

#include <string>

#include "account/SC_Skill.h"
#include "data/OrderedDictionary.h"

/// A hero. A new record has TranscendLevel 1 and everything else 0, false or empty. None of the
/// operations marks a section; callers mark a2_PC.
class SC_PC {
public:
    using SkillMap = OrderedDictionary<std::string, SC_Skill>;

    /// The hero's index in the hero table; identifies the hero.
    int CardIndex = 0;
    int Level = 0;
    int TranscendLevel = 1;
    /// Spare copies held (transcendence material).
    double Amount = 0.0;
    /// The hero takes part in the party.
    bool Equip = false;
    /// The player owns the hero.
    bool Obtained = false;
    /// Auto-join mark of companions.
    bool AutoJoin = false;
    /// Skill levels keyed by the skill's eSkill name.
    SkillMap Skills;

    void Add_Level(int _add) { Level += _add; }
    void Add_TranscendLevel(int _add) { TranscendLevel += _add; }
    void Add_Amount(double _add) { Amount += _add; }
    void Sub_Amount(double _sub) { Amount -= _sub; }
    void Set_Equip(bool _equip) { Equip = _equip; }
    void Set_Obtained(bool _obtained) { Obtained = _obtained; }
};
