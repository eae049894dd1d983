#pragma once
// The four draw kinds; also the position of a kind's draw record in the account.

#include "framework/EnumNames.h"

enum class eShopDrawlots : int {
    Weapon = 0,
    Symbol = 1,
    Hero = 2,
    Relic = 3,
};

template <>
struct EnumNames<eShopDrawlots> {
    static constexpr EnumName<eShopDrawlots> values[] = {
        {"Weapon", eShopDrawlots::Weapon},
        {"Symbol", eShopDrawlots::Symbol},
        {"Hero", eShopDrawlots::Hero},
        {"Relic", eShopDrawlots::Relic},
    };
};
