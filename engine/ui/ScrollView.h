#pragma once
// A scroll view: drags its panel's content inside the panel's clipping rectangle, with momentum and a
// spring back inside the content bounds. Child widgets forward their input with a DragScrollView.

#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Pivot.h"

namespace engine::ui {

class CenterOnChild;
class Panel;

/// The axes a scroll view moves along.
enum class Movement { Horizontal, Vertical, Unrestricted, Custom };

/// What a release does: stop at once, glide on, or glide on and spring back inside the bounds.
enum class DragEffect { None, Momentum, MomentumAndSpring };

/// Moves the Panel on its object (the panel's position moves and its clip offset moves back, so the
/// clipping rectangle stays put on screen while the content slides). Motion runs on unscaled time.
class ScrollView : public Component {
public:
    ScrollView() = default;
    /// A copy of the settings and callbacks, at rest.
    std::unique_ptr<Component> cloneComponent() const override;

    Movement movement = Movement::Horizontal;
    /// Axis factors of Movement::Custom.
    Vector2 customMovement{1.0f, 0.0f};
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    /// Keep the content inside the clipping rectangle (spring back after a release). [Default: on]
    bool restrictWithinPanel = true;
    /// Refuse drags while the content fits the view. [Default: off]
    bool disableDragIfFits = false;
    /// Strength of the glide after a release (35 is the standard; 0 none).
    float momentumAmount = 35.0f;
    /// How fast the glide dies away, per second.
    float dampenStrength = 9.0f;
    /// UI units one wheel step moves the content.
    float wheelStep = 60.0f;
    /// Where the content starts: ResetPosition puts this point of the content at the same point of the view.
    Pivot contentPivot = Pivot::TopLeft;

    /// Run when a drag begins, when a dragging release ends it, when a glide or spring comes to rest,
    /// and after every move of the content.
    std::vector<Action<>> onDragStarted;
    std::vector<Action<>> onDragFinished;
    std::vector<Action<>> onStoppedMoving;
    std::vector<Action<>> onMove;

    /// The panel moved, or null.
    Panel* panel() const;
    bool canMoveHorizontally() const;
    bool canMoveVertically() const;
    /// True when the content is larger than the view along an axis it can move on.
    bool shouldMove() const;

    /// Bounds of the content in the panel's local space.
    Bounds bounds() const;
    /// The move (local units) that would bring the content back inside the view.
    Vector3 constrainOffset() const;
    /// Brings the content inside the view: at once, or by a spring (MomentumAndSpring and not instant).
    /// False when it was inside already.
    bool RestrictWithinBounds(bool instant);
    /// Stops a running spring of the panel.
    void DisableSpring();
    /// Places the view over the content: x 0 shows its left edge, 1 its right; y 0 its top, 1 its bottom.
    void SetDragAmount(float x, float y);
    /// Back to the start (the content pivot of the content at the same point of the view).
    void ResetPosition();
    /// To the far end: right and bottom on the axes it can move along.
    void MoveToEnd();
    /// Moves the content by a local offset.
    void MoveRelative(Vector3 relative);
    /// Moves the content by a world offset.
    void MoveAbsolute(Vector3 absolute);
    /// The glide speed, local units per second.
    Vector3 currentMomentum() const { return momentum_; }
    void setCurrentMomentum(Vector3 momentum) { momentum_ = momentum; }
    /// True while pressed and dragged.
    bool isDragging() const { return pressed_ && dragStarted_; }
    /// Movement of the current or last drag, in local units.
    Vector3 dragTotal() const { return dragTotal_; }

    // --- input, forwarded by DragScrollView (or called directly) ---
    void Press(bool pressed);
    /// A drag step in screen pixels.
    void Drag(Vector2 pixels);
    /// Wheel steps: positive moves toward the start.
    void Scroll(float delta);
    /// A navigation move: pixels of drag.
    void Pan(Vector2 delta);

    /// The centre-on-child component that snaps this view (set by the component itself).
    void setCenterOnChild(CenterOnChild* center);
    CenterOnChild* centerOnChild() const;
    /// Runs onMove (the spring calls it after moving the panel).
    void notifyMoved();

    void LateUpdate() override;
    void OnDisable() override;

private:
    Vector3 toLocal(Vector2 pixels) const;
    Vector3 constrained(Vector3 offset) const;
    void run(const std::vector<Action<>>& list);

    bool pressed_ = false;
    bool dragStarted_ = false;
    bool moving_ = false;
    Vector3 momentum_;
    Vector3 dragTotal_;
    Ref<CenterOnChild> centerOnChild_;
};

}  // namespace engine::ui
