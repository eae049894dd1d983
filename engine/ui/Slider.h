#pragma once
// A slider: a progress bar whose value follows the finger pressed or dragged on it.

#include <memory>

#include "engine/ui/EventHandler.h"
#include "engine/ui/ProgressBar.h"

namespace engine::ui {

/// On the bar's touch widget: a press or a drag sets the value from the touch's point along the bar.
class Slider : public ProgressBar, public EventHandler {
public:
    Slider() = default;
    std::unique_ptr<Component> cloneComponent() const override;

    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;

private:
    void follow();
};

}  // namespace engine::ui
