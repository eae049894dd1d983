#pragma once
// The shop section's fields: purchase counters, offer timers, buff timers and package expiries. Times are server date-times.

#include "engine/core/DateTime.h"

/// The fields of the shop section, shared by the live section and its wire twin.
struct SC_ShopFields {
    /// Diamonds bought in total, for the accumulation rewards.
    double AccumulationDiamond = 0.0;
    /// Accumulation rewards already taken.
    int AccumulationDiamondStep = 0;
    /// The first-purchase bonus of diamond pack n has been used.
    bool DiamondFirstBuy1 = false;
    bool DiamondFirstBuy2 = false;
    bool DiamondFirstBuy3 = false;
    bool DiamondFirstBuy4 = false;
    bool DiamondFirstBuy5 = false;
    /// When the hero store's offer is renewed.
    engine::DateTime HeroStore_RemainTime;
    /// Heroes (card indexes) offered in the hero store.
    int HeroID1 = 0;
    int HeroID2 = 0;
    int HeroID3 = 0;
    int HeroID4 = 0;
    /// That offer has been bought.
    bool BuyHero1 = false;
    bool BuyHero2 = false;
    bool BuyHero3 = false;
    bool BuyHero4 = false;
    /// Remaining time of shop buff n in milliseconds; active while above 0.
    double BuffTime1 = 0.0;
    double BuffTime2 = 0.0;
    double BuffTime3 = 0.0;
    double BuffTime4 = 0.0;
    /// Purchases of volt-store item n.
    int VoltBuy1 = 0;
    int VoltBuy2 = 0;
    int VoltBuy3 = 0;
    int VoltBuy4 = 0;
    int VoltBuy5 = 0;
    /// Purchases today of diamond-store item n.
    int DiaBuy1 = 0;
    int DiaBuy2 = 0;
    int DiaBuy3 = 0;
    int DiaBuy4 = 0;
    int DiaBuy5 = 0;
    int DiaBuy6 = 0;
    /// When the advert offer of free diamonds can next be taken.
    engine::DateTime DiaADTime;
    /// When the advert offer of free gold can next be taken.
    engine::DateTime GoldADTime;
    /// 0 before any real-money purchase, 1 after the first, 2 once the first-purchase package is bought.
    int GetFirstInAppPackage = 0;
    /// Purchases of limited package n.
    int PackageLimit2 = 0;
    int PackageLimit3 = 0;
    int PackageLimit4 = 0;
    int PackageLimit5 = 0;
    int PackageLimit6 = 0;
    /// Days of the 30-day diamond subscription still to come.
    int Package30Days2Step = 0;
    /// When monthly package n can be bought again.
    engine::DateTime PackageMonthTime1;
    engine::DateTime PackageMonthTime2;
    engine::DateTime PackageMonthTime3;
    engine::DateTime PackageMonthTime4;
    /// When 30-day package n can be bought again; the first is also the end of the advert removal.
    engine::DateTime Package30DaysTime1;
    engine::DateTime Package30DaysTime2;
    /// When weekly package n can be bought again.
    engine::DateTime PackageWeeklyTime1;
    engine::DateTime PackageWeeklyTime2;
    engine::DateTime PackageWeeklyTime3;
    engine::DateTime PackageWeeklyTime4;
    engine::DateTime PackageWeeklyTime5;
    engine::DateTime PackageWeeklyTime6;
    /// When daily package n can be bought again.
    engine::DateTime PackageDailyTime1;
    engine::DateTime PackageDailyTime2;
    engine::DateTime PackageDailyTime3;
};
