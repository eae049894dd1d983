#pragma once
// The drag handler of a card in a vertical list that sits inside a horizontal paged list: each gesture
// goes to one of the two lists, chosen by its first 10 pixels of movement.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/EventHandler.h"
#include "engine/ui/ScrollView.h"

/// On a list card. Both lists see every press and release; drags, wheel and pan steps go to the list the
/// gesture was decided for (none before the decision). Without an inner list or a paging component it
/// disables itself.
class UIDragScrollView_Ex : public engine::Component, public engine::ui::EventHandler {
public:
    UIDragScrollView_Ex() = default;
    /// A copy of every field but the pressed state.
    std::unique_ptr<engine::Component> cloneComponent() const override;

    /// The outer, horizontal, paged list.
    engine::Ref<engine::ui::ScrollView> scrollView_W;
    /// The inner, vertical list that holds the card.
    engine::Ref<engine::ui::ScrollView> scrollView_H;
    /// The outer list's paging component.
    engine::Ref<engine::ui::CenterOnChild> centerOn;
    /// An older name for the outer list: moved into scrollView_W when that is empty, then cleared.
    engine::Ref<engine::ui::ScrollView> draggablePanel;
    /// The card's transform, taken on enable.
    engine::Transform* mTrans = nullptr;
    /// The list released if the card is disabled while pressed: the inner list until the first press,
    /// the outer list after it.
    engine::Ref<engine::ui::ScrollView> mScroll;
    /// The lists were found by searching the parents.
    bool mAutoFind = false;
    /// The first frame has passed.
    bool mStarted = false;
    /// The gesture's list: 0 undecided, 1 outer (horizontal), 2 inner (vertical).
    int iDirection = 0;
    /// Drag movement (pixels) summed since the press, until the direction is decided.
    engine::Vector2 vTset2;
    /// A press is in progress.
    bool mPressed = false;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;
    void OnScroll(float delta) override;
    void OnPan(engine::Vector2 delta) override;

private:
    /// Finds the lists and the paging component above the card.
    void FindScrollView();
    /// The list the gesture was decided for, or null; only while the outer list exists and this is active.
    engine::ui::ScrollView* decidedList() const;
};
