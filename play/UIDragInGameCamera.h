#pragma once
// The touch layer's camera drag: a drag over the widget it sits on turns or stretches the camera.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandler.h"

/// Passes every drag step over its widget to the in-game camera.
class UIDragInGameCamera : public engine::Component, public engine::ui::EventHandler {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<UIDragInGameCamera>(*this); }

    /// delta in screen pixels.
    void OnDrag(engine::Vector2 delta) override;
};
