#pragma once
// Turning a bought shop product into account content: the one place a diamond pack, gold row, pass,
// buff bundle or package is delivered, after its caller has settled the price.

#include <vector>

#include "data/ObtainItem.h"
#include "data/ShopTableData.h"
#include "engine/core/DateTime.h"

/// The shop's product grants. Main thread; nothing is checked or shown here.
class ShopGrant {
public:
    ShopGrant() = delete;

    /// Delivers one bought row by its kind and sub-kind, marks the sections it changed, makes the
    /// first-purchase package claimable after the first product sold for real money, and hands the
    /// pending sections to the save queue at once. False (nothing done) without a live account with a
    /// shop section.
    static bool Buy(const ShopTableData& _sdata);
    /// Adds gold the gold store computed, marks Common and sends the pending sections.
    static void GoldBuy(double _amount);

    /// The contents of a package row as the package screen lists them and as the purchase grants
    /// them (the 30-day packages list their advert remover or subscription besides); empty for any
    /// other row.
    static std::vector<ObtainItem> Get_Pacakeitems(const ShopTableData& _sdata);

    /// When a package bought at `now` can be bought again: 00:00 of the next month's first day
    /// (monthly), now + 30 days (30-day), 00:00 of the coming Sunday, a week on from a Sunday
    /// (weekly), 00:00 of the next day (daily).
    static engine::DateTime MonthlyEnd(const engine::DateTime& now);
    static engine::DateTime ThirtyDaysEnd(const engine::DateTime& now);
    static engine::DateTime WeeklyEnd(const engine::DateTime& now);

    /// Thirty days in milliseconds: what the unlimited-buffs product adds to each buff.
    static constexpr double UnlimitedBuffMilliseconds = 2'592'000'000.0;
};
