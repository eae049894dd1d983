#pragma once
// One granted reward, as the obtained-items popup shows it.

#include <string>

#include "data/eItem.h"

/// A reward record; a new one holds None, no text and 0 until its creator fills it.
struct ObtainItem {
    /// The reward's kind.
    eItem ItemType = eItem::None;
    /// Weapon: the ePcWeapon name; Symbol: the ePcSymbol name; Relic: the relic name; Hero: the hero
    /// row's Prefap. Empty for every other kind.
    std::string ID;
    /// How much was granted.
    double Amount = 0.0;
};
