/*
 * Slides a panel's content by moving the panel and shifting its clip offset the other way. Press,
 * Drag, Scroll and Pan turn input into offsets that MoveRelative applies and reports through
 * onMove. Drag also builds momentum_, which LateUpdate spends after the release. Content outside
 * the view is brought back either by an immediate MoveRelative or by a SpringPanel on the same
 * object, which moves the panel itself and calls notifyMoved. moving_ remembers that a glide or
 * spring is under way, so LateUpdate can report its end once.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Affine.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Panel.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UiMath.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Glides slower than this (local units per second) have stopped.
constexpr float RestSpeed = 1.0f;
// Spring strength of the return inside the bounds.
constexpr float ReturnStrength = 13.0f;

}  // namespace

std::unique_ptr<Component> ScrollView::cloneComponent() const
{
    // The copy constructor takes every field, so state tied to this view's press, glide and
    // snapping partner is cleared by hand. A new field of that kind needs a line here too.
    auto copy = std::make_unique<ScrollView>(*this);
    copy->pressed_ = false;
    copy->dragStarted_ = false;
    copy->moving_ = false;
    copy->momentum_ = {};
    copy->centerOnChild_.reset();
    return copy;
}

Panel* ScrollView::panel() const
{
    return getComponent<Panel>();
}

bool ScrollView::canMoveHorizontally() const
{
    return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.x != 0.0f);
}

bool ScrollView::canMoveVertically() const
{
    return movement == Movement::Vertical || movement == Movement::Unrestricted ||
           (movement == Movement::Custom && customMovement.y != 0.0f);
}

bool ScrollView::shouldMove() const
{
    const Panel* p = panel();
    // Without clipping there is no view the content could fit in, so it counts as movable. The
    // 0.001 margin below keeps rounding noise from making content that fits look too large.
    if (p == nullptr || !p->hasClipping()) {
        return true;
    }
    const Bounds b = bounds();
    const Rect view = p->viewRect();
    return (canMoveHorizontally() && b.size().x > view.width + 0.001f) ||
           (canMoveVertically() && b.size().y > view.height + 0.001f);
}

Bounds ScrollView::bounds() const
{
    return UiMath::RelativeWidgetBounds(transform(), transform());
}

Vector3 ScrollView::constrainOffset() const
{
    const Panel* p = panel();
    if (p == nullptr) {
        return {};
    }
    bool found = false;
    const Bounds b = UiMath::RelativeWidgetBounds(transform(), transform(), &found);
    if (!found) {
        return {};
    }
    const Rect view = p->viewRect();
    const Vector2 off = UiMath::ConstrainRect({b.min().x, b.min().y}, {b.max().x, b.max().y},
                                              {view.xMin(), view.yMin()}, {view.xMax(), view.yMax()});
    // A locked axis reports no correction, so content wider than a vertical view does not trigger
    // a return sideways.
    return {canMoveHorizontally() ? off.x : 0.0f, canMoveVertically() ? off.y : 0.0f, 0.0f};
}

bool ScrollView::RestrictWithinBounds(bool instant)
{
    const Vector3 c = constrainOffset();
    // This compares a squared length, so corrections up to about 0.32 units are left alone: 0.3
    // gives 0.09 and is ignored, 0.4 gives 0.16 and is acted on.
    if (c.sqrMagnitude() <= 0.1f) {
        return false;
    }
    if (!instant && dragEffect == DragEffect::MomentumAndSpring) {
        // The correction is in the panel's own units, but the spring's target is a local position
        // in the parent's space, hence the conversion.
        const Vector3 target = transform().localPosition() + Affine::Local(transform()).vector(c);
        SpringPanel::Begin(gameObject(), target, ReturnStrength);
    } else {
        MoveRelative(c);
        // Only an axis that was really corrected loses its momentum, so a glide along the other
        // axis carries on.
        if (std::fabs(c.x) > 0.01f) {
            momentum_.x = 0.0f;
        }
        if (std::fabs(c.y) > 0.01f) {
            momentum_.y = 0.0f;
        }
    }
    return true;
}

void ScrollView::DisableSpring()
{
    if (SpringPanel* spring = getComponent<SpringPanel>()) {
        spring->setEnabled(false);
    }
}

void ScrollView::SetDragAmount(float x, float y)
{
    const Panel* p = panel();
    if (p == nullptr) {
        return;
    }
    bool found = false;
    const Bounds b = UiMath::RelativeWidgetBounds(transform(), transform(), &found);
    if (!found) {
        return;
    }
    const Rect view = p->viewRect();
    const float hx = view.width * 0.5f;
    const float hy = view.height * 0.5f;
    // The view centre that shows the asked part of the content.
    const float ox = Mathf::LerpUnclamped(b.min().x + hx, b.max().x - hx, x);
    // y counts from the top while the axis points up, so its ends are swapped against x. For
    // content from 0 to 1000 and a view 200 wide, ox runs from 100 to 900; x = 0.5 gives 500, and
    // a view centred at 100 then moves the content by -400.
    const float oy = Mathf::LerpUnclamped(b.max().y - hy, b.min().y + hy, y);
    const Vector2 c = view.center();
    MoveRelative(constrained({c.x - ox, c.y - oy, 0.0f}));
}

void ScrollView::ResetPosition()
{
    // A spring left running would pull the panel back to its old target, and leftover momentum
    // would carry it off again, so both end before the content is placed.
    DisableSpring();
    momentum_ = {};
    const Vector2 po = PivotOffset(contentPivot);
    SetDragAmount(po.x, 1.0f - po.y);
}

void ScrollView::MoveToEnd()
{
    DisableSpring();
    momentum_ = {};
    SetDragAmount(1.0f, 1.0f);
}

void ScrollView::MoveRelative(Vector3 relative)
{
    Panel* p = panel();
    Transform& t = transform();
    // `relative` is in the panel's own units: converted for the position, used as it is for the
    // clip offset. Nothing here checks axes or bounds; callers do that before and after. onMove
    // runs last, when both values agree.
    t.setLocalPosition(t.localPosition() + Affine::Local(t).vector(relative));
    if (p != nullptr) {
        p->setClipOffset(p->clipOffset() - Vector2(relative.x, relative.y));
    }
    notifyMoved();
}

void ScrollView::MoveAbsolute(Vector3 absolute)
{
    MoveRelative(Affine::World(transform()).inverse().vector(absolute));
}

void ScrollView::Press(bool pressed)
{
    if (pressed) {
        if (!isActiveAndEnabled()) {
            return;
        }
        pressed_ = true;
        dragStarted_ = false;
        dragTotal_ = {};
        momentum_ = {};
        // A press catches a glide or spring in flight. Clearing moving_ runs no callback here; the
        // release reports the stop if nothing moves by then.
        moving_ = false;
        DisableSpring();
        return;
    }
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    CenterOnChild* center = centerOnChild();
    const bool centering = dragStarted_ && center != nullptr && center->isActiveAndEnabled();
    // When a child is about to be centred, the glide is dropped so that it does not compete with
    // the snap.
    if (centering || dragEffect == DragEffect::None) {
        momentum_ = {};
    }
    const Panel* p = panel();
    if (restrictWithinPanel && p != nullptr && p->hasClipping()) {
        RestrictWithinBounds(dragEffect == DragEffect::None);
    }
    if (dragStarted_) {
        // Cleared before the callbacks, so isDragging is already false inside them. A press
        // without a drag step skips this block.
        dragStarted_ = false;
        if (centering) {
            center->Recenter();
        }
        run(onDragFinished);
    }
    const SpringPanel* spring = getComponent<SpringPanel>();
    // If neither a glide nor a spring follows, the stop is reported right here, because LateUpdate
    // reports only while moving_ is set.
    moving_ = momentum_.sqrMagnitude() > RestSpeed * RestSpeed || (spring != nullptr && spring->enabled());
    if (!moving_) {
        run(onStoppedMoving);
    }
}

void ScrollView::Drag(Vector2 pixels)
{
    if (!pressed_ || !isActiveAndEnabled()) {
        return;
    }
    if (disableDragIfFits && !shouldMove()) {
        return;
    }
    Vector3 offset = constrained(toLocal(pixels));
    // The drag begins with the first step that passes the checks above, not with the press, and
    // onDragStarted runs before the content moves.
    if (!dragStarted_) {
        dragStarted_ = true;
        run(onDragStarted);
    }
    dragTotal_ += offset;
    const Panel* p = panel();
    const bool clipped = p != nullptr && p->hasClipping();
    // Past the edge the content follows the finger at half speed.
    if (dragEffect == DragEffect::MomentumAndSpring && restrictWithinPanel && clipped &&
        constrainOffset().magnitude() > 1.0f) {
        // The overshoot is measured before this step, so the step that first crosses the edge
        // still moves in full. dragTotal_ has already counted the unhalved offset.
        offset *= 0.5f;
    }
    MoveRelative(offset);
    const float dt = world().clock().unscaledDeltaTime();
    if (dt > 0.0f) {
        // Blends half of the newest speed into the old one. With momentumAmount 35, a step of 10
        // units in 0.02 s is a speed of 500, so momentum goes from 0 to 250 and, after an equal
        // step, to 375. A zero dt is skipped, as it would divide by zero.
        momentum_ = Vector3::Lerp(momentum_, offset * (momentumAmount / 35.0f / dt), 0.5f);
    }
    if (restrictWithinPanel && clipped && dragEffect != DragEffect::MomentumAndSpring) {
        RestrictWithinBounds(true);
    }
}

void ScrollView::Scroll(float delta)
{
    if (!isActiveAndEnabled() || wheelStep == 0.0f || delta == 0.0f) {
        return;
    }
    DisableSpring();
    momentum_ = {};
    // Vertical wins when both axes can move. With wheelStep 60, a delta of 1 moves the content 60
    // down, toward its top, or 60 right, toward its left edge.
    const Vector3 relative = canMoveVertically() ? Vector3(0.0f, -delta * wheelStep, 0.0f)
                                                 : Vector3(delta * wheelStep, 0.0f, 0.0f);
    MoveRelative(constrained(relative));
    const Panel* p = panel();
    if (restrictWithinPanel && p != nullptr && p->hasClipping()) {
        RestrictWithinBounds(true);
    }
}

void ScrollView::Pan(Vector2 delta)
{
    if (!isActiveAndEnabled()) {
        return;
    }
    DisableSpring();
    // Handled like a drag step but outside any press: it adds no momentum, leaves dragTotal_ alone
    // and runs no drag callbacks.
    MoveRelative(constrained(toLocal(delta)));
    const Panel* p = panel();
    if (restrictWithinPanel && p != nullptr && p->hasClipping()) {
        RestrictWithinBounds(true);
    }
}

void ScrollView::setCenterOnChild(CenterOnChild* center)
{
    centerOnChild_ = center;
}

CenterOnChild* ScrollView::centerOnChild() const
{
    return centerOnChild_.get();
}

void ScrollView::notifyMoved()
{
    run(onMove);
}

void ScrollView::LateUpdate()
{
    if (pressed_) {
        return;
    }
    if (dragEffect == DragEffect::None) {
        momentum_ = {};
    }
    const float dt = world().clock().unscaledDeltaTime();
    if (momentum_.sqrMagnitude() > RestSpeed * RestSpeed) {
        MoveRelative(momentum_ * dt);
        // Exponential decay makes the speed lost independent of the frame rate: at strength 9, a
        // speed of 500 falls to about 203 after 0.1 s, in one step or in ten.
        momentum_ *= std::exp(-dampenStrength * dt);
        // Set here as well as on release, so a glide started through setCurrentMomentum also gets
        // its onStoppedMoving.
        moving_ = true;
        const Panel* p = panel();
        if (restrictWithinPanel && p != nullptr && p->hasClipping() && constrainOffset().sqrMagnitude() > 0.1f) {
            if (dragEffect == DragEffect::MomentumAndSpring) {
                // The spring takes over from here; momentum left in place would push against it in
                // the next frame.
                momentum_ = {};
                RestrictWithinBounds(false);
            } else {
                RestrictWithinBounds(true);
            }
        }
        return;
    }
    momentum_ = {};
    // A view at rest has nothing to look up: only a move that ends is news.
    if (!moving_) {
        return;
    }
    const SpringPanel* spring = getComponent<SpringPanel>();
    if (spring == nullptr || !spring->enabled()) {
        // Cleared before the callbacks run, so the stop is reported once per move.
        moving_ = false;
        run(onStoppedMoving);
    }
}

void ScrollView::OnDisable()
{
    // A release that arrives after disabling finds no press and is ignored.
    pressed_ = false;
    dragStarted_ = false;
    momentum_ = {};
}

Vector3 ScrollView::toLocal(Vector2 pixels) const
{
    const RootSpace space = world().system<UiSystem>().rootSpaceOf(gameObject());
    const float k = space.unitsPerPixel();
    // Subtracting the converted origin cancels the root's position and leaves a pure direction and
    // length. At 0.5 units per pixel, 40 pixels become 20 root units.
    const Vector3 worldDelta = space.rootToWorld({pixels.x * k, pixels.y * k, 0.0f}) - space.rootToWorld({});
    return Affine::World(transform()).inverse().vector(worldDelta);
}

Vector3 ScrollView::constrained(Vector3 offset) const
{
    switch (movement) {
    case Movement::Horizontal:
        return {offset.x, 0.0f, 0.0f};
    case Movement::Vertical:
        return {0.0f, offset.y, 0.0f};
    case Movement::Custom:
        return {offset.x * customMovement.x, offset.y * customMovement.y, 0.0f};
    case Movement::Unrestricted:
        break;
    }
    return {offset.x, offset.y, 0.0f};
}

void ScrollView::run(const std::vector<Action<>>& list)
{
    // A callback may change the very list being run; looping over a copy keeps the iteration
    // valid.
    const std::vector<Action<>> copy = list;
    for (const Action<>& a : copy) {
        a();
    }
}

}  // namespace engine::ui
