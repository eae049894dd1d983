#pragma once
// One product of the shop (a row of Table_Shop).

#include <string>

#include "data/eItem.h"
#include "data/eItem_Sub.h"

/// A shop product: currency pack, pass, buff bundle or package. Fields in declared order.
class ShopTableData {
public:
    /// The store identifier of a product sold for real money; empty for every other product.
    std::string GoogleID;
    /// A second store identifier; kept, nothing uses it.
    std::string AppleID;
    /// Sprite name of the product's card.
    std::string Icon;
    /// What the product is.
    eItem Type = eItem::None;
    /// The package's sub-type; None for a product that is no package.
    eItem_Sub Type_Sub = eItem_Sub::None;
    /// The product's number (the diamond packs are told apart by it).
    int ID = 0;
    /// Diamonds of a diamond pack; for a gold pack the multiple of the current stage's gold.
    int Quantity = 0;
    /// Extra diamonds of a diamond pack.
    int Bonus = 0;
    /// Extra diamonds on the first purchase of a diamond pack.
    int FirstBuyBonus = 0;
    /// Price in diamonds of a product bought with diamonds.
    int BuyDiamond = 0;
    /// Kept; no shop operation uses it.
    int BuyVolt = 0;
    /// Kept; no shop operation uses it.
    int BuyGold = 0;
    /// Bought time-attack tickets the product adds.
    int Timeattackticket = 0;
    /// Bought duel tickets the product adds.
    int pvpticket = 0;
    /// Bought gold-raid tickets the product adds.
    int GolVolticket = 0;
    /// Which coin-burst effect the store plays after the purchase.
    int MoneyEffect = 0;
    /// How many times a limited package can be bought.
    int Limit = 0;
    /// The product is obtained by watching a rewarded advert instead of paying.
    bool BuyAD = false;

    /// True when the product is sold for real money (GoogleID is not empty).
    bool IsCash() const { return !GoogleID.empty(); }
};
