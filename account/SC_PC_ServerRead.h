#pragma once
// The wire form of a hero.

#include <string>

#include "account/SC_PC.h"
#include "account/SC_Skill_ServerRead.h"
#include "data/OrderedDictionary.h"

/// A hero of the account document. A new one holds TranscendLevel 1.
class SC_PC_ServerRead {
public:
    using SkillMap = OrderedDictionary<std::string, SC_Skill_ServerRead>;

    int CardIndex = 0;
    int Level = 0;
    int TranscendLevel = 1;
    double Amount = 0.0;
    bool Equip = false;
    bool Obtained = false;
    bool AutoJoin = false;
    /// Skill name to level.
    SkillMap Skills;

    /// A live hero record with these values and one SC_Skill per entry of Skills, in order (another
    /// player's heroes are set up from it).
    SC_PC Get() const;
};
