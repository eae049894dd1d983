/*
 * Splits the gestures on a card between an inner vertical list and an outer horizontal one. The
 * lists are looked up in Start, and again on a later enable when needed. OnPress then clears the
 * direction and OnDrag sums the movement until one axis leads. Drag, wheel and pan steps all pass
 * through decidedList(), which turns the direction into a list or into null.
 */
#include "framework/UIDragScrollView_Ex.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/WrapContent.h"

namespace {

// The nearest scroll view on the transform's object or above it.
engine::ui::ScrollView* nearestScrollView(const engine::Transform* from)
{
    return from != nullptr ? from->gameObject().getComponentInParent<engine::ui::ScrollView>() : nullptr;
}

}  // namespace

std::unique_ptr<engine::Component> UIDragScrollView_Ex::cloneComponent() const
{
    auto copy = std::make_unique<UIDragScrollView_Ex>(*this);
    copy->mPressed = false;  // not saved with the template
    return copy;
}

void UIDragScrollView_Ex::OnEnable()
{
    mTrans = &transform();
    if (!scrollView_W && draggablePanel) {
        scrollView_W = draggablePanel;
        draggablePanel.reset();
    }
    // The first enable comes before Start, which does the first search itself.
    if (mStarted && (mAutoFind || !mScroll)) {
        FindScrollView();
    }
}

void UIDragScrollView_Ex::Start()
{
    mStarted = true;
    FindScrollView();
}

void UIDragScrollView_Ex::FindScrollView()
{
    engine::ui::ScrollView* found = nearestScrollView(mTrans);
    // A list found by searching is replaced when the card now sits under another one; an inner
    // list that was assigned and differs from the found one is kept.
    if (found != nullptr && (!scrollView_H || (mAutoFind && !scrollView_H.is(found)))) {
        scrollView_H = found;
        mAutoFind = true;
        if (!scrollView_W) {
            // The search includes the object it starts from, so it begins at the inner list's
            // parent; starting at the list itself would return the inner list again.
            scrollView_W = nearestScrollView(scrollView_H->transform().parent());
        }
        if (!centerOn) {
            centerOn = mTrans->gameObject().getComponentInParent<engine::ui::CenterOnChild>();
        }
    } else if (found != nullptr && scrollView_H.is(found)) {
        mAutoFind = true;
    }
    mScroll = scrollView_H;
    if (!mScroll || !scrollView_H || !centerOn) {
        setEnabled(false);
    }
}

void UIDragScrollView_Ex::OnDisable()
{
    engine::ui::ScrollView* scroll = mScroll.get();
    // OnPress passes nothing on once the card is disabled, so the release is sent from here,
    // except to a list with a WrapContent at or below it.
    if (mPressed && scroll != nullptr && scroll->gameObject().getComponentInChildren<engine::ui::WrapContent>() == nullptr) {
        scroll->Press(false);
        mScroll.reset();
    }
}

void UIDragScrollView_Ex::OnPress(bool pressed)
{
    if (!centerOn) {
        return;
    }
    // Release clears the direction too, so a wheel or pan step outside a decided drag reaches
    // neither list.
    iDirection = 0;
    vTset2 = engine::Vector2();
    mPressed = pressed;
    if (mAutoFind && mScroll != scrollView_W) {
        mAutoFind = false;
        mScroll = scrollView_W;
    }
    if (scrollView_W && isActiveAndEnabled()) {
        scrollView_W->Press(pressed);
        if (scrollView_H) {
            scrollView_H->Press(pressed);
        }
    }
    if (!pressed && mAutoFind) {
        scrollView_W = nearestScrollView(mTrans);
        mScroll = scrollView_W;
    }
}

void UIDragScrollView_Ex::OnDrag(engine::Vector2 delta)
{
    if (iDirection == 0) {
        vTset2 += delta;
        const float ax = std::fabs(vTset2.x);
        const float ay = std::fabs(vTset2.y);
        // The lead of one axis over the other counts, not the distance: a sum of (14, 3) leads by
        // 11 and picks the outer list, while (12, 5) leads by 7 and stays undecided.
        if (ax - ay > 10.0f) {
            if (centerOn) {
                centerOn->bCenterOn = true;
            }
            iDirection = 1;
        } else if (ay - ax > 10.0f) {
            iDirection = 2;
        }
    }
    // The step that settles the direction is already delivered; the steps summed before it are not
    // sent on.
    if (engine::ui::ScrollView* list = decidedList()) {
        list->Drag(delta);
    }
}

void UIDragScrollView_Ex::OnScroll(float delta)
{
    if (engine::ui::ScrollView* list = decidedList()) {
        list->Scroll(delta);
    }
}

void UIDragScrollView_Ex::OnPan(engine::Vector2 delta)
{
    if (engine::ui::ScrollView* list = decidedList()) {
        list->Pan(delta);
    }
}

engine::ui::ScrollView* UIDragScrollView_Ex::decidedList() const
{
    if (!scrollView_W || !isActiveAndEnabled()) {
        return nullptr;
    }
    if (iDirection == 2) {
        return scrollView_H.get();
    }
    if (iDirection == 1) {
        return scrollView_W.get();
    }
    return nullptr;
}
