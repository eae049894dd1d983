#pragma once
// One time-attack stage (a row of Table_TimeAttack).

#include <cstdint>
#include <string>

#include "data/AdventureDataBase.h"

/// A time-attack stage; it plays in the scene "TimeAttack_" + Map and pays stones per kill.
class TimeAttackData : public AdventureDataBase {
public:
    /// Number of the map scene the stage plays in.
    int Map = 0;
    /// Time limit of a run in seconds, before the relic play-time bonus.
    int Time = 0;
    /// Position in the monster levelling table that sets every monster's strength.
    int MonsterLevelingIndex = 0;
    /// The main-road progress number (see Get_Progress) that opens the stage.
    int UnLockCondition = 0;
    /// Weapon stones earned per kill.
    std::uint64_t WeaponStone = 0;
    /// Symbol stones earned per kill.
    std::uint64_t SymbolStone = 0;
    /// Localisation key of the stage's title.
    std::string Name;
    /// Sprite name of the stage's card.
    std::string IconName;

    /// True while the best progress is below UnLockCondition.
    bool IsLocked(int _maxRepeat, int _maxChapter, int _maxStage) const
    {
        return Get_Progress(_maxRepeat, _maxChapter, _maxStage) < UnLockCondition;
    }
};
