/*
 * Forwards pointer input from the widget's object to a ScrollView, held as a weak spot between
 * enables: OnEnable picks the view, and each handler checks that it still exists and that this
 * component is active.
 */
#include "engine/ui/DragScrollView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WrapContent.h"

namespace engine::ui {

std::unique_ptr<Component> DragScrollView::cloneComponent() const
{
    // Built fresh, so neither the view, even one set by hand, nor a press in progress reaches the
    // copy.
    auto copy = std::make_unique<DragScrollView>();
    copy->setEnabled(enabled());
    return copy;
}

void DragScrollView::setScrollView(ScrollView* view)
{
    scrollView_ = view;
    autoFound_ = false;
}

void DragScrollView::OnEnable()
{
    // A view set by hand is kept while it exists; a found one is looked up again, as the object
    // may have a new parent.
    if (!scrollView_ || autoFound_) {
        scrollView_ = gameObject().getComponentInParent<ScrollView>();
        autoFound_ = true;
    }
}

void DragScrollView::OnDisable()
{
    ScrollView* view = scrollView_.get();
    if (pressed_ && view != nullptr && view->gameObject().getComponentInChildren<WrapContent>() == nullptr) {
        view->Press(false);
    }
    // Cleared so that a second disable does not release the view again.
    pressed_ = false;
}

void DragScrollView::OnPress(bool pressed)
{
    ScrollView* view = scrollView_.get();
    if (view == nullptr || !isActiveAndEnabled()) {
        return;
    }
    pressed_ = pressed;
    view->Press(pressed);
}

void DragScrollView::OnDrag(Vector2 delta)
{
    if (ScrollView* view = scrollView_.get(); view != nullptr && isActiveAndEnabled()) {
        view->Drag(delta);
    }
}

void DragScrollView::OnScroll(float delta)
{
    if (ScrollView* view = scrollView_.get(); view != nullptr && isActiveAndEnabled()) {
        view->Scroll(delta);
    }
}

void DragScrollView::OnPan(Vector2 delta)
{
    if (ScrollView* view = scrollView_.get(); view != nullptr && isActiveAndEnabled()) {
        view->Pan(delta);
    }
}

}  // namespace engine::ui
