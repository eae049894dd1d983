#pragma once
// The part of a hero actor that the design tables and target choice read.
//
// PCActor lives in combat/actions, above the tables; it implements this interface beside its
// component base. The driver hands heroes out as PCActorBase (MainToIngameBase).

#include "engine/core/Math.h"
#include "framework/MainToIngameBase.h"

class Actor;
class PcWeaponData;
class PcSymbolData;

/// A hero body as the tables see it.
class PCActorBase {
public:
    virtual ~PCActorBase() = default;

    /// The weapon row the hero carries (for a main hero, the equipped weapon); null before set-up.
    const PcWeaponData* m_pPcWeaponData = nullptr;
    /// The symbol row the hero carries (for a main hero, the equipped symbol); null before set-up.
    const PcSymbolData* m_pPcSymbolData = nullptr;

    /// The hero as the combat body it is.
    virtual Actor* GetActor() = 0;
    /// The hero's world position.
    virtual engine::Vector3 GetPcPosition() const = 0;
    /// True while the hero may be chosen as a target: its object is active in the hierarchy and its
    /// action machine is set up and not in Die.
    virtual bool IsTargetable() const = 0;

    /// The side's main hero as the driver knows it (bEnemy: the duel opponent's); null without a
    /// driver or a main hero on the field.
    static const PCActorBase* MainPcActor(bool bEnemy)
    {
        MainToIngameBase* driver = MainToIngameBase::Current();
        return driver != nullptr ? driver->GetMainPcActor(bEnemy) : nullptr;
    }
};
