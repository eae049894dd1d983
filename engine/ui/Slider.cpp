/*
 * Turns the current touch's screen position into a root point, then a world point, and sets the
 * bar's value to the fraction found there.
 */
#include "engine/ui/Slider.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

std::unique_ptr<Component> Slider::cloneComponent() const
{
    auto copy = std::make_unique<Slider>(*this);
    prepareClone(*copy);
    return copy;
}

void Slider::OnPress(bool pressed)
{
    if (pressed) {
        follow();
    }
}

void Slider::OnDrag(Vector2 /*delta*/)
{
    // Uses the touch's absolute position, not the delta, so missed drag steps cause no drift.
    follow();
}

void Slider::follow()
{
    if (!isActiveAndEnabled()) {
        return;
    }
    UiSystem& ui = world().system<UiSystem>();
    const Touch* touch = ui.currentTouch();
    if (touch == nullptr) {
        return;
    }
    const RootSpace space = ui.rootSpaceOf(gameObject());
    const Vector2 p = space.screenToRoot(touch->position);
    setValue(fractionAt(space.rootToWorld({p.x, p.y, 0.0f})));
}

}  // namespace engine::ui
