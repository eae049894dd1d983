#pragma once
// A hero actor (the members the design tables read so far).

#include <memory>

#include "combat/actions/Actor.h"
#include "combat/actions/KrAction.h"
#include "data/PCActorBase.h"
#include "engine/core/SceneObject.h"

/// A hero body on the field. The weapon and symbol rows it carries are PCActorBase's.
class PCActor : public Actor, public PCActorBase {
public:
    /// The hero's action machine; null until it is set up.
    std::shared_ptr<KrAction> m_cAction;

    Actor* GetActor() override { return this; }
    engine::Vector3 GetPcPosition() const override { return GetPosition(false); }
    bool IsTargetable() const override
    {
        return gameObject().activeInHierarchy() && m_cAction && m_cAction->m_eStateID != eAction::Die;
    }
};
