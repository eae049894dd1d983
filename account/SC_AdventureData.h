#pragma once
// One side-mode stage record of the live account (section a9_Adventure).

/// A time-attack or gold-raid stage record.
class SC_AdventureData {
public:
    /// The stage has been cleared.
    bool IsClear = false;
    /// The stage's row (Index) in the time-attack or gold-raid table.
    int ID = 0;
    /// Best number of kills, the base of the sweep reward.
    int BestMonsterKillQuantity = 0;

    /// IsClear := _clear. Marks nothing.
    void Set_IsClear(bool _clear) { IsClear = _clear; }
    /// Raises BestMonsterKillQuantity to _kill when _kill is greater. Marks nothing.
    void Set_BestMonsterKill(int _kill)
    {
        if (_kill > BestMonsterKillQuantity) {
            BestMonsterKillQuantity = _kill;
        }
    }
};
