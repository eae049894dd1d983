#pragma once
// The inventory section of the live account (section a8_Inventory).

#include <cstdint>
#include <string>

#include "account/SC_InventoryData.h"
#include "data/OrderedDictionary.h"
#include "data/eItem.h"

/// Boxes, stone packs, gold chests and volt packs keyed by their eItem names (kinds 21 to 67).
class SC_Inventory {
public:
    using InventoryMap = OrderedDictionary<std::string, SC_InventoryData>;

    InventoryMap Dic_Inventory;

    /// The entry of the kind gets count += value and the new flag; the HUD's inventory badge goes on;
    /// marks a8_Inventory. A kind without an entry, or a count that would pass 2^64 - 1, is refused
    /// with an error line and changes nothing.
    void Add_Inven(eItem eItem, std::uint64_t value);
    /// The entry of the kind gets count -= value and loses the new flag; marks a8_Inventory. A kind
    /// without an entry, or more than the entry holds, is refused with an error line (never wraps).
    void Sub_Inven(eItem eItem, std::uint64_t value);
    /// Hides the HUD's inventory badge and clears every new flag. Marks nothing.
    void AllNotNew();
};
