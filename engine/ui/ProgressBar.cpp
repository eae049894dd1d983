/*
 * Shows a value between 0 and 1 by filling or cropping a foreground widget and moving a thumb
 * along a track. setValue clamps and snaps, redraws through ForceUpdate, then runs the callbacks;
 * fractionAt goes the other way, from a world point to a fraction. A clone holds paths for links
 * into its own tree until Awake turns them back into references.
 */
#include "engine/ui/ProgressBar.h"

#include <cmath>

#include "engine/ui/Sprite.h"
#include "engine/ui/TreePath.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

std::unique_ptr<Component> ProgressBar::cloneComponent() const
{
    auto copy = std::make_unique<ProgressBar>(*this);
    prepareClone(*copy);
    return copy;
}

void ProgressBar::prepareClone(ProgressBar& copy) const
{
    // Links into the original's own tree are found again below the copy; others stay as they are.
    const auto relink = [&](auto& ref, std::string& path, const SceneObject* target) {
        // An empty path leaves the link as copied; a non-empty one drops the reference, which
        // would otherwise still point into the original's tree.
        path = PathBelow(gameObject(), target);
        if (!path.empty()) {
            ref.reset();
        }
    };
    relink(copy.foreground_, copy.foregroundPath_, foreground_ ? &foreground_->gameObject() : nullptr);
    relink(copy.background_, copy.backgroundPath_, background_ ? &background_->gameObject() : nullptr);
    relink(copy.thumb_, copy.thumbPath_, thumb_.get());
}

void ProgressBar::Awake()
{
    if (SceneObject* o = FindBelow(gameObject(), foregroundPath_)) {
        foreground_ = o->getComponent<Widget>();
    }
    if (SceneObject* o = FindBelow(gameObject(), backgroundPath_)) {
        background_ = o->getComponent<Widget>();
    }
    if (SceneObject* o = FindBelow(gameObject(), thumbPath_)) {
        thumb_ = o;
    }
    foregroundPath_.clear();
    backgroundPath_.clear();
    thumbPath_.clear();
}

void ProgressBar::setValue(float value)
{
    float v = Mathf::Clamp01(value);
    // With 5 steps the divisor is 4: 0.6 becomes 2.4, rounds to 2 and gives 0.5.
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    // Compared after snapping, so a small drag within one step runs no callbacks.
    if (v == value_) {
        return;
    }
    value_ = v;
    ForceUpdate();
    // A copy, so a callback can add or remove entries in onChange without breaking this loop.
    const std::vector<Action<>> list = onChange;
    for (const Action<>& a : list) {
        a();
    }
}

void ProgressBar::setForeground(Widget* widget)
{
    foreground_ = widget;
    // A leftover path would let Awake replace the widget set here.
    foregroundPath_.clear();
    ForceUpdate();
}

void ProgressBar::setBackground(Widget* widget)
{
    background_ = widget;
    backgroundPath_.clear();
    ForceUpdate();
}

void ProgressBar::setThumb(SceneObject* thumb)
{
    thumb_ = thumb;
    thumbPath_.clear();
    ForceUpdate();
}

Widget* ProgressBar::track() const
{
    if (Widget* b = background_.get()) {
        return b;
    }
    return foreground_.get();
}

void ProgressBar::ForceUpdate()
{
    if (Widget* fg = foreground_.get()) {
        auto* sprite = dynamic_cast<Sprite*>(fg);
        if (sprite != nullptr && sprite->type() == SpriteType::Filled) {
            sprite->setFillDirection(horizontal() ? FillDirection::Horizontal : FillDirection::Vertical);
            sprite->setInvert(inverted());
            sprite->setFillAmount(value_);
        } else {
            // The region reads as left, bottom, right, top: RightToLeft at 0.25 gives (0.75, 0, 1,
            // 1), the right-hand quarter.
            switch (direction) {
            case BarDirection::LeftToRight:
                fg->setDrawRegion({0.0f, 0.0f, value_, 1.0f});
                break;
            case BarDirection::RightToLeft:
                fg->setDrawRegion({1.0f - value_, 0.0f, 1.0f, 1.0f});
                break;
            case BarDirection::BottomToTop:
                fg->setDrawRegion({0.0f, 0.0f, 1.0f, value_});
                break;
            case BarDirection::TopToBottom:
                fg->setDrawRegion({0.0f, 1.0f - value_, 1.0f, 1.0f});
                break;
            }
        }
    }
    SceneObject* thumb = thumb_.get();
    const Widget* t = track();
    if (thumb == nullptr || t == nullptr) {
        return;
    }
    const auto c = t->worldCorners();  // bottom-left, top-left, top-right, bottom-right
    // The ends below run left to right or bottom to top, so an inverted bar mirrors the fraction
    // instead of swapping them.
    const float f = inverted() ? 1.0f - value_ : value_;
    Vector3 from;
    Vector3 to;
    if (horizontal()) {
        from = (c[0] + c[1]) * 0.5f;
        to = (c[2] + c[3]) * 0.5f;
    } else {
        from = (c[0] + c[3]) * 0.5f;
        to = (c[1] + c[2]) * 0.5f;
    }
    Vector3 p = Vector3::Lerp(from, to, f);
    // Keeps the thumb's own world z; only x and y follow the track.
    p.z = thumb->transform().position().z;
    thumb->transform().setPosition(p);
}

float ProgressBar::fractionAt(Vector3 world) const
{
    const Widget* t = track();
    if (t == nullptr) {
        return value_;
    }
    const Vector3 local = t->transform().inverseTransformPoint(world);
    const Rect r = t->localRect();
    // Not clamped: a point past the ends falls outside 0..1. A track of no size yields 0 before
    // inversion.
    const float f = horizontal() ? (r.width > 0.0f ? (local.x - r.xMin()) / r.width : 0.0f)
                                 : (r.height > 0.0f ? (local.y - r.yMin()) / r.height : 0.0f);
    return inverted() ? 1.0f - f : f;
}

}  // namespace engine::ui
