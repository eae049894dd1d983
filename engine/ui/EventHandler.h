#pragma once
// The widget events a component can receive. The UI system delivers them to every component of the
// object that was hit (enabled or not, as engine messages are); a component checks its own state.

#include "engine/core/Math.h"

namespace engine::ui {

/// Receives pointer events of the widget on its own object. Mix into a Component.
class EventHandler {
public:
    virtual ~EventHandler() = default;

    /// Press (true) and release (false) of a pointer that went down on this object.
    virtual void OnPress(bool /*pressed*/) {}
    /// A press and release on this object without a drag.
    virtual void OnClick() {}
    /// A second click on this object within the double-click time.
    virtual void OnDoubleClick() {}
    /// Once per press, when the pointer stayed down without dragging for the hold time.
    virtual void OnHold() {}
    /// The pointer moved past the drag threshold.
    virtual void OnDragStart() {}
    /// A drag step; delta in screen pixels (the first step carries the whole movement since the press).
    virtual void OnDrag(Vector2 /*delta*/) {}
    /// The dragging pointer was released.
    virtual void OnDragEnd() {}
    /// Mouse wheel over this object, in wheel steps (positive: away from the user).
    virtual void OnScroll(float /*delta*/) {}
    /// A navigation move (keys or a pad) while this object is selected.
    virtual void OnPan(Vector2 /*delta*/) {}
    /// This object became (true) or stopped being (false) the selected one.
    virtual void OnSelect(bool /*selected*/) {}

    /// False makes the widget let touches through while this handler is the object's only one.
    virtual bool acceptsTouches() const { return true; }
};

}  // namespace engine::ui
