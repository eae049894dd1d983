#pragma once
// The wire form of an achievement.

#include "data/ePurpose.h"

/// An achievement of the account document; Purpose is written by name.
class SC_Achievement_ServerRead {
public:
    ePurpose Purpose = ePurpose::MonsterKill;
    int Count = 0;
    int Step = 0;
};
