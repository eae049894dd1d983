#pragma once
// A monster on the field. For now only what its model and its placement in a map scene give it.

#include "combat/actions/Actor.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A monster body. Scene block "MonsterActor": { "MonsterTableID": 1006, "m_bBoss": false,
/// "Iinvincibility": false, "m_trArrowCrateBone": "<object path>", "m_AniCurve": [[t, v, in, out], ...],
/// "BindTime": 10, "BuffSpeed": 1, "ThorwBuffSpeed": 1 }. On a template copy that already has a monster,
/// the block changes the members it names and keeps the rest.
class MonsterActor : public Actor {
public:
    /// Not read by the monster runtime.
    bool Iinvincibility = false;
    /// The monster's row in Table_MonsterInfo.
    int MonsterTableID = 0;
    /// The bone the kinds launch projectiles from (the model's shot bone).
    engine::Ref<engine::SceneObject> m_trArrowCrateBone;
    /// The monster is a boss.
    bool m_bBoss = false;
    /// Bind timer, seconds.
    float BindTime = 10.0f;
    /// Factor on every movement step.
    float BuffSpeed = 1.0f;
    /// Factor on the speed of the monster's projectiles.
    float ThorwBuffSpeed = 1.0f;
    /// Height profile of leaps over normalised time.
    engine::AnimationCurve m_AniCurve;
};
