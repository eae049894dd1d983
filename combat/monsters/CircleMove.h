#pragma once
// A ring of objects that follows a target at a height: the hero's shield ring, whose active objects
// each absorb one hit.

#include <list>
#include <memory>
#include <vector>

#include "combat/actions/CircleMoveBase.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A ring of objects around a target: laid out evenly by SetInfo, or by elements (two objects each,
/// added up over calls) by the three element setters.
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

    /// Radius fLen; object i of the array at 360 / iNum x i degrees from forward, facing outward, scaled
    /// fScale, shown when i < iNum. [Limit: iNum <= array length for an even ring]
    void SetInfo(int iNum, float fLen, engine::SceneObject* goTarget, float fScale);
    /// Adds the poison pair (array 0 and 1), the ice pair (2, 3) or the fire pair (4, 5) and lays out
    /// every added object evenly at radius 2.5 (scale unchanged).
    void SetPoisonInfo(engine::SceneObject* goTarget);
    void SetIceInfo(engine::SceneObject* goTarget);
    void SetFireInfo(engine::SceneObject* goTarget);
    /// Follows goTarget at height fY.
    void SetY(engine::SceneObject* goTarget, float fY);
    /// Switches off the first active object in array order: true; false when none is active.
    bool DelObject() override;
    /// Puts the ring at the target's position raised m_fY.
    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<CircleMove>(*this); }

private:
    /// Puts an object at angle `degrees` from forward at radius fLen, facing outward.
    static void Place(engine::SceneObject& object, float degrees, float fLen);
    /// Appends array objects `first` and `first` + 1 to listObject and lays out the whole list.
    void AddElement(size_t first, engine::SceneObject* goTarget);
};
