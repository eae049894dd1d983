#pragma once
// One item kind of the item catalogue (a row of Table_Item).

#include <string>

#include "data/eItem.h"

/// An item row. For boxes (21-52) ItemMin and ItemMax are the lowest and highest grade the box
/// gives (eWeaponGrade numbers); for chests and packs (53-67) the bounds of one opening's amount.
struct ItemData {
    /// The row's number; no look-up uses it.
    int Index = 0;
    /// The item kind, the map key.
    eItem ItemType = eItem::None;
    /// Localisation key of the display name.
    std::string ItemName;
    /// Localisation key of the description.
    std::string ItemDescription;
    /// Icon sprite name.
    std::string ItemIcon;
    /// Card background sprite name.
    std::string Backpan;
    int ItemMin = 0;
    int ItemMax = 0;
};
