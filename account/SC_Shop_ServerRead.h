#pragma once
// The wire form of the shop section: the 55 fields of SC_Shop under the same names, in the same order.

#include "engine/core/DateTime.h"

/// The shop section of the account document. A buff time below 0 is written as 0.
class SC_Shop_ServerRead {
public:
    double AccumulationDiamond = 0.0;
    int AccumulationDiamondStep = 0;
    bool DiamondFirstBuy1 = false;
    bool DiamondFirstBuy2 = false;
    bool DiamondFirstBuy3 = false;
    bool DiamondFirstBuy4 = false;
    bool DiamondFirstBuy5 = false;
    engine::DateTime HeroStore_RemainTime;
    int HeroID1 = 0;
    int HeroID2 = 0;
    int HeroID3 = 0;
    int HeroID4 = 0;
    bool BuyHero1 = false;
    bool BuyHero2 = false;
    bool BuyHero3 = false;
    bool BuyHero4 = false;
    double BuffTime1 = 0.0;
    double BuffTime2 = 0.0;
    double BuffTime3 = 0.0;
    double BuffTime4 = 0.0;
    int VoltBuy1 = 0;
    int VoltBuy2 = 0;
    int VoltBuy3 = 0;
    int VoltBuy4 = 0;
    int VoltBuy5 = 0;
    int DiaBuy1 = 0;
    int DiaBuy2 = 0;
    int DiaBuy3 = 0;
    int DiaBuy4 = 0;
    int DiaBuy5 = 0;
    int DiaBuy6 = 0;
    engine::DateTime DiaADTime;
    engine::DateTime GoldADTime;
    int GetFirstInAppPackage = 0;
    int PackageLimit2 = 0;
    int PackageLimit3 = 0;
    int PackageLimit4 = 0;
    int PackageLimit5 = 0;
    int PackageLimit6 = 0;
    int Package30Days2Step = 0;
    engine::DateTime PackageMonthTime1;
    engine::DateTime PackageMonthTime2;
    engine::DateTime PackageMonthTime3;
    engine::DateTime PackageMonthTime4;
    engine::DateTime Package30DaysTime1;
    engine::DateTime Package30DaysTime2;
    engine::DateTime PackageWeeklyTime1;
    engine::DateTime PackageWeeklyTime2;
    engine::DateTime PackageWeeklyTime3;
    engine::DateTime PackageWeeklyTime4;
    engine::DateTime PackageWeeklyTime5;
    engine::DateTime PackageWeeklyTime6;
    engine::DateTime PackageDailyTime1;
    engine::DateTime PackageDailyTime2;
    engine::DateTime PackageDailyTime3;
};
