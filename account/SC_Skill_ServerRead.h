#pragma once
// The wire form of a hero skill.

/// A skill level of the account document.
class SC_Skill_ServerRead {
public:
    int Level = 0;
};
