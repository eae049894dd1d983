#pragma once
// The wire form of the inventory: counts only (the new flags stay on the device).

#include <cstdint>
#include <string>

#include "data/OrderedDictionary.h"

/// The inventory of the account document: item kind name to count.
class SC_Inventory_ServerRead {
public:
    using CountMap = OrderedDictionary<std::string, std::uint64_t>;

    CountMap Dic_Inventory;
};
