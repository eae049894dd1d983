#pragma once
// What each card of the item stores costs or gives: the one place these numbers live.

#include <array>

namespace Shop_ItemPrices {

/// Diamonds per hero of the daily hero store, cards 1 .. 4 (classes F, D, C, B).
inline constexpr std::array<double, 4> Hero = {300.0, 600.0, 1200.0, 2400.0};
/// Diamonds per 30 minutes of buffs 1 .. 4.
inline constexpr std::array<double, 4> Buff = {50.0, 50.0, 50.0, 50.0};
/// Tickets per purchase of volt cards 1 .. 5.
inline constexpr std::array<double, 5> VoltTickets = {10.0, 10.0, 5.0, 5.0, 10.0};
/// Diamonds per purchase of diamond-store cards 1 .. 6.
inline constexpr std::array<double, 6> Diamond = {100.0, 100.0, 100.0, 200.0, 200.0, 200.0};
/// Purchases a day of each diamond-store card.
inline constexpr int DiamondDailyLimit = 10;
/// Volts of a volt card's first purchase; each purchase doubles it.
inline constexpr double VoltBase = 1000.0;
/// Milliseconds of buff one purchase adds.
inline constexpr double BuffStepMilliseconds = 30.0 * 60.0 * 1000.0;

}  // namespace Shop_ItemPrices
