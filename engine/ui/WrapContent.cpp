/*
 * Makes a fixed set of equally spaced children serve a longer list by moving those that fall far
 * behind the panel's centre to the other end. Start finds the scroll view, subscribes wrap to its
 * movement, lays the children out and wraps once. Each placed child is reported through
 * onInitializeItem so its content can be refilled. The axis comes from the scroll view, so that
 * must be found before the layout.
 */
#include "engine/ui/WrapContent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

std::unique_ptr<Component> WrapContent::cloneComponent() const
{
    auto copy = std::make_unique<WrapContent>(*this);
    // The copied pointers refer to the original's view and children; Start fills them for the
    // copy.
    copy->scrollView_.reset();
    copy->children_.clear();
    return copy;
}

bool WrapContent::horizontal() const
{
    const ScrollView* view = scrollView_.get();
    // Without a scroll view the layout is horizontal, as it is for every movement other than
    // Vertical.
    return view == nullptr || view->movement != Movement::Vertical;
}

void WrapContent::Start()
{
    scrollView_ = gameObject().getComponentInParent<ScrollView>();
    if (ScrollView* view = scrollView_.get()) {
        view->onMove.push_back(Action<>(this, &WrapContent::wrap));
    }
    ResetChildPositions();
    wrap();
}

void WrapContent::ResetChildPositions()
{
    // wrap works on this cached list, so children added later take part only after another call.
    children_.clear();
    for (Transform* child : transform().children()) {
        if (!child->gameObject().isDestroyed()) {
            children_.push_back(child);
        }
    }
    std::stable_sort(children_.begin(), children_.end(),
                     [](Transform* a, Transform* b) { return a->gameObject().name() < b->gameObject().name(); });
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const float d = static_cast<float>(i) * itemSize;
        children_[i]->setLocalPosition(horizontal() ? Vector3(d, 0.0f, 0.0f) : Vector3(0.0f, -d, 0.0f));
        updateItem(*children_[i], static_cast<int>(i));
    }
}

void WrapContent::wrap()
{
    ScrollView* view = scrollView_.get();
    const Panel* panel = view != nullptr ? view->panel() : nullptr;
    if (panel == nullptr || children_.empty()) {
        return;
    }
    const auto corners = panel->worldCorners();
    // Brought into this object's space, where the children's local positions can be compared with
    // it.
    const Vector3 centre = transform().inverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    const float extents = itemSize * static_cast<float>(children_.size()) * 0.5f;
    const float length = extents * 2.0f;
    const bool h = horizontal();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Transform* t = children_[i];
        if (t->gameObject().isDestroyed()) {
            continue;
        }
        Vector3 pos = t->localPosition();
        const float distance = h ? pos.x - centre.x : pos.y - centre.y;
        float shift = 0.0f;
        // With 5 items of size 100, extents is 250 and length 500. If the centre is at x 260, the
        // child at 0 is 260 behind, moves to 500 and gets real index 5.
        if (distance < -extents) {
            shift = length;
        } else if (distance > extents) {
            shift = -length;
        }
        if (shift == 0.0f) {
            continue;
        }
        (h ? pos.x : pos.y) += shift;
        const int realIndex = static_cast<int>(std::lround((h ? pos.x : pos.y) / itemSize));
        // Equal limits mean no limit. Otherwise an item whose new index is outside the inclusive
        // range stays where it is and is not reported.
        if (minIndex == maxIndex || (minIndex <= realIndex && realIndex <= maxIndex)) {
            t->setLocalPosition(pos);
            updateItem(*t, static_cast<int>(i));
        }
    }
}

void WrapContent::updateItem(Transform& child, int index)
{
    if (!onInitializeItem) {
        return;
    }
    const Vector3 pos = child.localPosition();
    // Vertical lists grow downwards, so their real indices run 0, -1, -2, while index remains the
    // child's place in children_.
    const int realIndex = static_cast<int>(std::lround((horizontal() ? pos.x : pos.y) / itemSize));
    onInitializeItem(child.gameObject(), index, realIndex);
}

}  // namespace engine::ui
