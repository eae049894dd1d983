#pragma once
// The part of the draw result card that the obtained-items popup calls.
//
// DrawlotsHeroCard lives in the shop, above the growth screens; it derives from this class and registers
// its template "UI/Prefab/DrawlotsHeroCard", so that the popup shows weapons, symbols, heroes and relics
// as open cards without naming it. While the shop's card is not linked in, no card is made.

#include "engine/core/Component.h"

class PlayerData;
class PcSymbolData;
class PcWeaponData;
class RelicData;

/// A result card as the growth screens see it.
class DrawlotsHeroCardBase : public engine::Component {
public:
    /// The resource a card is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/DrawlotsHeroCard";

    /// Fills the card and shows it open at once, without the turn. Here: nothing.
    virtual void Set_ImmediateOpen(const PlayerData& /*_hero*/) {}
    virtual void Set_ImmediateOpen(const PcWeaponData& /*_weapon*/) {}
    virtual void Set_ImmediateOpen(const PcSymbolData& /*_symbol*/) {}
    virtual void Set_ImmediateOpen(const RelicData& /*_relic*/) {}
};
