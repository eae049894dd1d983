#pragma once
// Plays a widget's click animation one frame after the click, optionally around a base scale.

#include <memory>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventHandler.h"

/// On a clickable widget whose object carries the click animation.
class UIClickAnimationController : public engine::Component, public engine::ui::EventHandler {
public:
    UIClickAnimationController() = default;
    /// A copy of the base scale; the animation is taken again on the first click.
    std::unique_ptr<engine::Component> cloneComponent() const override;

    /// The click animation; taken from the widget's own object on the first click when not set.
    engine::Ref<engine::ClipPlayer> m_aniClick;
    /// Base scale of the widget; -1 means none.
    float fScale = -1.0f;

    /// Enables the animation and, when the object is itself active, plays its default clip from its
    /// start at the end of this frame. Nothing without an animation (a template fault).
    void OnClick() override;
    /// With a base scale: scales what the playing animation set by fScale, else sets the scale to fScale.
    void LateUpdate() override;
    /// Disables the animation when its object is itself active.
    void OnDisable() override;

private:
    engine::Routine playAtEndOfFrame();
};
