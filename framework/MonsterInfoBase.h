#pragma once
// The part of a map's wave manager that the subsystems below it read.
//
// MonsterInfo lives in combat/monsters, above them; it derives from this class, so that the object
// pools (the hero's dodge test) and target choice query the current wave without naming it. While no
// map scene is loaded there is no wave manager and every query answers "nothing".

#include <map>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/Registered.h"

class Actor;

namespace engine {
class Transform;
}

/// The wave registry of the loaded map scene as the lower subsystems see it; registered when it wakes.
class MonsterInfoBase : public RegisteredBase<MonsterInfoBase> {
public:
    /// The monsters of the current wave by sequence id.
    using ActorDictionary = std::map<int, engine::Ref<Actor>>;

    /// The main hero's transform while combat runs, else null.
    virtual const engine::Transform* GetPcTransform() const { return nullptr; }
    /// The wave monster nearest `pos` that is not in `dicMobCollsion` and within `fLen` (no limit when
    /// `fLen` <= 0), distances on the ground plane when `bYZero`; null for none.
    virtual Actor* GetSelectMobAttckPositon(engine::Vector3 /*pos*/, const ActorDictionary& /*dicMobCollsion*/,
                                            float /*fLen*/, bool /*bYZero*/)
    {
        return nullptr;
    }
    /// The current wave by sequence id; null for none.
    virtual const ActorDictionary* Get_MonsterList() const { return nullptr; }
    /// True while the current wave still holds a monster.
    virtual bool IsAttackMonster() const { return false; }
};
