#pragma once
// How the equipment formulas find the main hero actor of a side.
//
// The in-game driver knows the main heroes (MainToIngame.GetMainPcActor); the tables stand below it,
// so the driver hands its answer in here when it wakes. Until it does, no side has a main hero on
// the field and every equipment step reads 0.

#include <functional>

class PCActor;

/// The main hero of the player's side (bEnemy false) or of the duel opponent's side (true).
class MainHeroLookup {
public:
    using Provider = std::function<const PCActor*(bool bEnemy)>;

    /// The side's main hero actor, or null when there is none (or no provider).
    static const PCActor* GetMainPcActor(bool bEnemy);
    /// Sets the answer for the current world; an empty provider removes it.
    static void SetProvider(Provider provider);
};
