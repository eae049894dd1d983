#pragma once
// One weapon or symbol of the live account, kept under its name in SC_UserInfo.Weapons or Symbols.

#include <cstdint>
#include <string>

/// A weapon or symbol record. None of the operations marks a section; callers mark a3_Weapon or a4_Symbol.
class SC_Equipment {
public:
    /// The item's name (its weapon or symbol enumeration name), the same as its map key.
    std::string EquipmentID;
    /// Enchant level (at least 1 for a record the upkeep created).
    std::uint64_t Level = 0;
    /// Level cap.
    std::uint64_t MaxLevel = 0;
    /// Copies held.
    double Amount = 0.0;
    /// The player owns the item.
    bool Obtained = false;

    void Add_Level(std::uint64_t _add) { Level += _add; }
    void Add_MaxLevel(std::uint64_t _add) { MaxLevel += _add; }
    void Add_Amount(double _add) { Amount += _add; }
    void Sub_Amount(double _add) { Amount -= _add; }
    void Set_Obtained(bool _obtained) { Obtained = _obtained; }
};
