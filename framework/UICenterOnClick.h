#pragma once
// Brings a list item to the centre of its list when it is clicked, or once on request.

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/EventHandler.h"

/// On a list item. Centres through the nearest centre-on-child component above (switching its centring
/// flag on), or, with none, springs the nearest clipping panel so that the item sits at its origin.
class UICenterOnClick : public engine::Component, public engine::ui::EventHandler {
public:
    UICenterOnClick() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<UICenterOnClick>(*this); }

    /// The click: centres the item through the nearest enabled centring component (a disabled one does
    /// nothing), or with none through the nearest clipping panel's spring (strength 6).
    void OnClick() override;
    /// Centres once through the nearest centring component (one is added to the parent when there is
    /// none), enabling it; when the spring arrives the component is disabled and this one destroyed.
    /// Replaces the centring component's finish callback.
    void OnClick_byCenterOnChild();
};
