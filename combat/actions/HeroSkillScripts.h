#pragma once
// What the hero skills do: the effect scripts of the skill states and their building blocks.

#include "combat/actions/eAction.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "framework/eWeapon.h"

class Actor;
class PCAction;
class PCActor;
class WeaponActor;

/// The skill scripts. A script captures its hero when the state set is built and runs on every entry
/// into the skill state; its later steps are delayed calls that a change of play mode drops and that
/// otherwise run even after the hero left the state or died.
class HeroSkillScripts {
public:
    /// The entry script of a script state; empty for skills without one (the swing).
    static engine::Action<> Script(eAction skill, PCAction& machine);
    /// The shot callback of a shot state (FlyingSword, FireTornado); it gets the target point.
    static engine::Action<engine::Vector3> Shot(eAction skill, PCAction& machine);

    /// One launch of a pooled hero projectile.
    struct Launch {
        eWeapon kind = eWeapon::Arrow;
        engine::Vector3 position;
        engine::Vector3 direction;
        /// Looking along the direction unless set.
        bool fixedRotation = false;
        engine::Quaternion rotation = engine::Quaternion::identity();
        float speed = 0.0f;
        Actor* homingTarget = nullptr;
        float homingAngle = 0.0f;
        bool homingAdd = false;
        int passThrough = 100;
        double attack = 0.0;
        /// Switched off this many seconds after the launch (-1: never).
        float offAfter = -1.0f;
        /// With a switch-off: stops hitting this many seconds after the launch (-1: hits until then).
        float hitsUntil = -1.0f;
    };
    /// Launches `launch` for `hero`; null (and nothing launched) when the pool hands out nothing.
    static WeaponActor* Fire(PCActor& hero, const Launch& launch);
    /// The yellow aura under the hero, scaled s, for 1.2 s.
    static void Aura(PCActor& hero, float s);
    /// A delayed call `seconds` from now, dropped by a change of play mode.
    static void After(float seconds, engine::Action<> step);
};
