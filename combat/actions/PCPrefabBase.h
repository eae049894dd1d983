#pragma once
// What the HUD calls of a party portrait.
//
// PCPrefab (growth/) lives above the HUD; it derives from this class so that the HUD binds, refreshes
// and redraws its portraits without naming it. Header-only.

#include <string>

#include "engine/core/Component.h"

class PCActor;

/// A party portrait as the HUD sees it.
class PCPrefabBase : public engine::Component {
public:
    /// Binds the portrait to a party member (face sprite `szImg`) or, with no actor, clears it.
    virtual void Set(const std::string& szImg, PCActor* _pcActor) = 0;
    /// Recomputes the level-up cost and the labels.
    virtual void ResetPcPrefab() = 0;
    /// Redraws the level-up bar from the gold balance.
    virtual void UpdateGold() = 0;
};
