#pragma once
// The shop section of the live account (section a12_Shop): purchase counters, offer timers, buff
// timers and package expiries, 55 fields. Times are server date-times.

#include "account/SC_ShopFields.h"

class ShopTableData;

/// The shop state.
class SC_Shop : public SC_ShopFields {
public:
    /// Whether the shop row can be bought now (server clock): the first-purchase package while
    /// GetFirstInAppPackage is 1; a timed package once its expiry has come and its diamond price
    /// (if any) is held; any other row always. False for no row.
    bool CanBuy(const ShopTableData* _std) const;
    /// True while the 30-day advert removal runs (Package30DaysTime1 after the server clock).
    bool ADRemover() const;
};
