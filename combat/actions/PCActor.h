#pragma once
// A hero actor (the members the design tables read so far).

#include "combat/actions/Actor.h"

class PcWeaponData;
class PcSymbolData;

/// A hero body on the field.
class PCActor : public Actor {
public:
    /// The weapon row the hero carries (for a main hero, the equipped weapon); null before set-up.
    const PcWeaponData* m_pPcWeaponData = nullptr;
    /// The symbol row the hero carries (for a main hero, the equipped symbol); null before set-up.
    const PcSymbolData* m_pPcSymbolData = nullptr;
};
