#pragma once
// The top of a widget tree: its design height sets the size of a UI unit on the screen.

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/RootSpace.h"

namespace engine::ui {

/// A UI root. The screen is `designHeight` UI units high and as wide as its aspect makes it; the root's
/// local space is root space (origin at the screen's centre).
class UiRoot : public Component {
public:
    UiRoot() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<UiRoot>(*this); }

    /// Fixed height of the screen in UI units. [Limit: > 0]
    int designHeight() const { return designHeight_; }
    void setDesignHeight(int height) { designHeight_ = height > 0 ? height : 1; }
    /// Width the layouts were drawn for, in UI units (informational; the active width follows the screen).
    int designWidth() const { return designWidth_; }
    void setDesignWidth(int width) { designWidth_ = width > 0 ? width : 1; }

    /// Screen height in UI units (the design height).
    float activeHeight() const { return static_cast<float>(designHeight_); }
    /// Screen width in UI units: activeHeight / screen height * screen width.
    float activeWidth() const { return space().activeWidth(); }
    /// The mapping of this root onto the device's screen now.
    RootSpace space() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int designHeight_ = 1280;
    int designWidth_ = 720;
};

}  // namespace engine::ui
