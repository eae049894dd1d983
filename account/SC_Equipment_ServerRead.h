#pragma once
// The wire form of a weapon or symbol record.

#include <cstdint>
#include <string>

/// A weapon or symbol of the account document.
class SC_Equipment_ServerRead {
public:
    std::string EquipmentID;
    std::uint64_t Level = 0;
    std::uint64_t MaxLevel = 0;
    double Amount = 0.0;
    bool Obtained = false;
};
