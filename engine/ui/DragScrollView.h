#pragma once
// Forwards the press, drag, wheel and pan of a widget (a list card) to a scroll view.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandler.h"

namespace engine::ui {

class ScrollView;

/// On a widget inside (or beside) a scroll view. Without a view set, it takes the nearest one above
/// when enabled. Disabled while pressed, it releases the view (unless the view holds a WrapContent,
/// which deactivates cards while they are dragged).
class DragScrollView : public Component, public EventHandler {
public:
    DragScrollView() = default;
    /// A copy that finds its scroll view again when it is enabled.
    std::unique_ptr<Component> cloneComponent() const override;

    ScrollView* scrollView() const { return scrollView_.get(); }
    void setScrollView(ScrollView* view);

    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;
    void OnScroll(float delta) override;
    void OnPan(Vector2 delta) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<ScrollView> scrollView_;
    bool autoFound_ = false;
    bool pressed_ = false;
};

}  // namespace engine::ui
