#pragma once
// Paging for a scroll view: after a drag the view springs to centre the child nearest the view's centre.

#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

class ScrollView;

/// On the content object of a scroll view (the parent of the pages): centres one of its children.
/// While bCenterOn is false every centring does nothing and reports nothing.
class CenterOnChild : public Component {
public:
    CenterOnChild() = default;
    /// A copy of the settings and callbacks; it finds its scroll view when enabled.
    std::unique_ptr<Component> cloneComponent() const override;

    /// Spring strength of the centring move.
    float springStrength = 8.0f;
    /// A drag longer than this (local units) goes to the next or previous child instead of the nearest;
    /// 0 always takes the nearest.
    float nextPageThreshold = 0.0f;
    /// Run when the centring spring arrives (replace it to change it).
    Action<> onFinished;
    /// Run with the child being centred, once per centring.
    Action<SceneObject&> onCenter;
    /// Centring is allowed. [Default: true]
    bool bCenterOn = true;

    /// The child centred last, or null.
    SceneObject* centeredObject() const { return centered_.get(); }
    /// The scroll view above, or null.
    ScrollView* scrollView() const;
    /// Centres the child nearest the view's centre (after a drag, or on request).
    void Recenter();
    /// Centres a given child (any object inside the view).
    void CenterOn(Transform& target);

    void OnEnable() override;
    void OnDisable() override;

private:
    ScrollView* findScrollView() const;

    Ref<ScrollView> scrollView_;
    Ref<SceneObject> centered_;
};

}  // namespace engine::ui
