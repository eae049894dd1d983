#pragma once
// One relic of the live account, kept under its relic name in SC_UserInfo.Relics.

/// A relic record; level 0 until the first copy arrives. None of the operations marks a section;
/// callers mark a5_Relic.
class SC_Relic {
public:
    /// Copies held (transcendence material).
    int Amount = 0;
    int Level = 0;
    int TranscendenceLevel = 0;
    /// The player owns the relic.
    bool Obtained = false;

    void Add_Level(int _add) { Level += _add; }
    void Add_TranscendenceLevel(int _add) { TranscendenceLevel += _add; }
    /// Amount += _add and Obtained := true; the first copy of a relic never obtained (no copies,
    /// level 0) also takes it to level 1.
    void Add_Amount(int _add);
    void Sub_Amount(int _sub) { Amount -= _sub; }
    void Set_Obtained(bool _obtained) { Obtained = _obtained; }
};
