#pragma once
// One profile frame or hero face (a row of Table_ProfileSet).

#include <string>

#include "data/eItem.h"

/// A profile item; the account keeps the chosen and the owned items by ID.
struct ProfileSetTableData {
    /// The profile item's identifier.
    int ID = 0;
    /// Price in diamonds; 0 or less marks an item that is not for sale.
    double PriceDia = 0.0;
    /// Price in volts.
    double PriceVolt = 0.0;
    /// Frame for a profile frame, Heroface for a hero face.
    eItem ItemType = eItem::None;
    /// Sprite name of the frame or face.
    std::string Icon;
};
