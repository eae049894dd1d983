#pragma once
// A ring of objects that follows a target at a height: the hero's shield ring, whose active objects
// each absorb one hit.

#include <list>
#include <memory>
#include <vector>

#include "combat/actions/CircleMoveBase.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A ring of objects around a target. Its layout operations come with the moving attacks.
class CircleMove : public CircleMoveBase {
public:
    /// The ring's objects as laid out in its resource (0, 1 poison; 2, 3 ice; 4, 5 fire).
    std::vector<engine::Ref<engine::SceneObject>> m_arrObject;
    /// The object the ring follows; null: the ring stays.
    engine::Ref<engine::SceneObject> m_goTarget;
    std::list<engine::Ref<engine::SceneObject>> listObject;
    /// Ring radius.
    float fYLen = 0.0f;
    /// Height above the target.
    float m_fY = 1.0f;

    /// Follows goTarget at height fY.
    void SetY(engine::SceneObject* goTarget, float fY);
    /// Switches off the first active object in array order: true; false when none is active.
    bool DelObject() override;
    /// Puts the ring at the target's position raised m_fY.
    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<CircleMove>(*this); }
};
