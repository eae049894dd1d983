#pragma once
// The wire form of a relic record.

/// A relic of the account document.
class SC_Relic_ServerRead {
public:
    int Amount = 0;
    int Level = 0;
    int TranscendenceLevel = 0;
    bool Obtained = false;
};
