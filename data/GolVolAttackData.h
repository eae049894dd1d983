#pragma once
// One gold-raid stage (a row of Table_GolVolAttack).

#include <cstdint>
#include <string>

#include "data/AdventureDataBase.h"

/// A gold-raid stage; the raid always plays in its one scene, so Map plays no part.
class GolVolAttackData : public AdventureDataBase {
public:
    int Map = 0;
    /// Time limit of a run in seconds, before the relic play-time bonus.
    int Time = 0;
    /// Position in the monster levelling table that sets every monster's strength.
    int MonsterLevelingIndex = 0;
    /// The main-road progress number (see Get_Progress) that opens the stage.
    int UnLockCondition = 0;
    /// Gold earned per kill.
    std::uint64_t Gold = 0;
    /// Volts earned per kill.
    std::uint64_t Volt = 0;
    /// The stage's title, shown as written.
    std::string Name;
    /// Sprite name of the stage's card.
    std::string IconName;

    /// True while the best progress is below UnLockCondition.
    bool IsLocked(int _maxRepeat, int _maxChapter, int _maxStage) const
    {
        return Get_Progress(_maxRepeat, _maxChapter, _maxStage) < UnLockCondition;
    }
};
