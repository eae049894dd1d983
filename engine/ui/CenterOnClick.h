#pragma once
// Click-to-centre for the items of a scroll view.

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/EventHandler.h"

namespace engine::ui {

/// When its item is clicked: centres it through the nearest enabled CenterOnChild above; with none above,
/// springs the nearest clipping panel so that the item sits at the panel's origin (strength 6).
class CenterOnClick : public Component, public EventHandler {
public:
    CenterOnClick() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<CenterOnClick>(*this); }

    /// Centres the item now, as a click does.
    void centre();

    void OnClick() override { centre(); }
};

}  // namespace engine::ui
