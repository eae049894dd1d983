/*
 * Holds a widget's rectangle, pivot, anchors and colour, and reports changes to the layout.
 * Setters store the new value before calling markChanged, and do nothing more when size or pivot
 * is unchanged. Enabling and disabling enter the widget in the UI system's lists and take it out.
 * Colour and panel lookups walk up the parent transforms on every call, with no cached result.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// registryIndex_ and anchoredIndex_ are left out so they keep their default of -1; copying them
// would make the copy claim the original's places. A new field must be added to this list by hand
// to be copied.
Widget::Widget(const Widget& other)
    : Component(other),
      width_(other.width_),
      height_(other.height_),
      depth_(other.depth_),
      color_(other.color_),
      pivot_(other.pivot_),
      drawRegion_(other.drawRegion_),
      touchable_(other.touchable_),
      anchors_(other.anchors_)
{
    // A copy is in no list until it is enabled.
}

float Widget::width() const
{
    // A derived class may rewrite the mutable size here, so the field is read only afterwards.
    prepare();
    return width_;
}

float Widget::height() const
{
    prepare();
    return height_;
}

void Widget::setWidth(float width)
{
    setDimensions(width, height_);
}

void Widget::setHeight(float height)
{
    setDimensions(width_, height);
}

void Widget::setDimensions(float width, float height)
{
    // Clamped before the comparison, so setting -5 on a width of 0 counts as no change.
    const float w = std::max(0.0f, width);
    const float h = std::max(0.0f, height);
    if (w == width_ && h == height_) {
        return;
    }
    width_ = w;
    height_ = h;
    markChanged();
    onResize();
}

void Widget::setPivot(Pivot pivot)
{
    if (pivot == pivot_) {
        return;
    }
    const Vector2 before = PivotOffset(pivot_);
    const Vector2 after = PivotOffset(pivot);
    pivot_ = pivot;
    markChanged();
    // Keep the rectangle in place: move the pivot point by the change of its fractions.
    const Vector3 scale = transform().localScale();
    // The offset is in the widget's own units but the position is in the parent's, hence scale
    // first and rotation after. Going from fraction 0.5 to 0 at width 100 and scale 1 shifts x by
    // -50, while the rectangle's left edge goes from -50 to 0 relative to the pivot.
    const Vector3 shift((after.x - before.x) * width() * scale.x, (after.y - before.y) * height() * scale.y, 0.0f);
    transform().setLocalPosition(transform().localPosition() + transform().localRotation() * shift);
}

std::array<Vector3, 4> Widget::worldCorners() const
{
    const Rect r = localRect();
    const Transform& t = transform();
    return {t.transformPoint({r.xMin(), r.yMin(), 0.0f}), t.transformPoint({r.xMin(), r.yMax(), 0.0f}),
            t.transformPoint({r.xMax(), r.yMax(), 0.0f}), t.transformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Vector3 Widget::worldCenter() const
{
    const Rect r = localRect();
    const Vector2 c = r.center();
    return transform().transformPoint({c.x, c.y, 0.0f});
}

void Widget::setAnchor(Side side, AnchorSide anchor)
{
    anchors_[static_cast<int>(side)] = anchor;
    anchorsSet();
}

void Widget::setAnchors(AnchorTarget target, float left, float bottom, float right, float top)
{
    anchors_[static_cast<int>(Side::Left)] = {target, 0.0f, left};
    anchors_[static_cast<int>(Side::Bottom)] = {target, 0.0f, bottom};
    anchors_[static_cast<int>(Side::Right)] = {target, 1.0f, right};
    anchors_[static_cast<int>(Side::Top)] = {target, 1.0f, top};
    anchorsSet();
}

void Widget::clearAnchors()
{
    anchors_ = {};
    anchorsSet();
}

void Widget::anchorsSet()
{
    markChanged();
    // A widget that is not enabled has no place in the list, so only the layout mark is made.
    if (registryIndex_ >= 0) {
        world().system<UiSystem>().noteAnchors(*this);
    }
}

Color Widget::finalColor() const
{
    Color c = color_;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        const SceneObject& o = t->gameObject();
        // The widget's own colour is already in c; multiplying it again would square it. A panel
        // on the same object still counts below.
        if (t != &transform()) {
            if (const Widget* w = o.getComponent<Widget>()) {
                c = c * w->color();
            }
        }
        if (const Panel* p = o.getComponent<Panel>(); p != nullptr && p->enabled()) {
            c.a *= p->alpha();
        }
    }
    return c;
}

Panel* Widget::panel() const
{
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (Panel* p = t->gameObject().getComponent<Panel>(); p != nullptr && p->enabled()) {
            return p;
        }
    }
    return nullptr;
}

void Widget::MakePixelPerfect()
{
    Vector3 p = transform().localPosition();
    p.x = std::round(p.x);
    p.y = std::round(p.y);
    transform().setLocalPosition(p);
    // Goes through setDimensions, so onResize runs only if rounding changed the size.
    setDimensions(std::round(width()), std::round(height()));
}

void Widget::OnEnable()
{
    // A derived class that overrides this must call it too, or the widget stays out of the UI
    // system's list.
    world().system<UiSystem>().addWidget(*this);
}

void Widget::OnDisable()
{
    world().system<UiSystem>().removeWidget(*this);
}

}  // namespace engine::ui
