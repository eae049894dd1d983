#pragma once
// The wire form of a side-mode stage record.

/// A side-mode stage record of the account document.
class SC_AdventureData_ServerRead {
public:
    bool IsClear = false;
    int ID = 0;
    int BestMonsterKillQuantity = 0;
};
