#pragma once
// The report of one hit of a hero's projectile on a monster.

#include "engine/core/Ref.h"

class Actor;

/// A plain record; a new one holds null, zeros and false.
struct MonsterCollsionInfo {
    /// The actor struck.
    engine::Ref<Actor> hit;
    /// How many earlier hits of this projectile let it fly on (0 for its first hit).
    int iRebound = 0;
    /// The projectile's count of wall rebounds so far.
    int iWallReBound = 0;
    /// The projectile flies on after this hit.
    bool bRebound = false;
    /// The attack value the projectile carries; 0 when it carries none.
    double m_iAttack = 0.0;
    /// The projectile's fire effect part is active.
    bool bFire = false;
    /// The projectile's ice effect part is active.
    bool bIce = false;
    /// The projectile's poison effect part is active.
    bool bPoison = false;
};
