#pragma once
// One inventory entry of the live account.

#include <cstdint>

/// How many of one item kind are held, and its new badge.
class SC_InventoryData {
public:
    std::uint64_t count = 0;
    /// The entry shows the new badge (never saved).
    bool bNew = false;
};
