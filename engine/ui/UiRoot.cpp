/*
 * Connects a UI root to the UI system: enabling registers it and disabling removes it, while its
 * screen mapping is built from the device on each call, so a changed screen size shows at the next
 * one.
 */
#include "engine/ui/UiRoot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

RootSpace UiRoot::space() const
{
    const Device& device = gameObject().world().device();
    RootSpace s;
    s.frame = &transform();
    s.designHeight = static_cast<float>(designHeight_);
    s.screenWidth = static_cast<float>(device.screenWidth());
    s.screenHeight = static_cast<float>(device.screenHeight());
    s.safeArea = device.safeArea();
    return s;
}

void UiRoot::OnEnable()
{
    world().system<UiSystem>().addRoot(*this);
}

void UiRoot::OnDisable()
{
    world().system<UiSystem>().removeRoot(*this);
}

}  // namespace engine::ui
