#pragma once
// Moves a screen's top and bottom anchor objects inside the device's safe area, once, when it wakes.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRoot.h"

/// Inside a screen. With H the UI root's design height and h the screen height in pixels: the bottom
/// anchors get local y = safe y / h x H, the top anchors that plus safe height / h x H - H (UI units).
/// The offsets replace the templates' y; x and z stay. Later safe-area changes are not followed.
class UISafeAreaOffsetController : public engine::Component {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<UISafeAreaOffsetController>(*this);
    }

    /// The screen's root; found in the parents when not set.
    engine::Ref<engine::ui::UiRoot> m_cUIRoot;
    /// Anchor objects moved down from the top edge.
    std::vector<engine::Ref<engine::SceneObject>> m_listOffsetList_Top;
    /// Anchor objects moved up from the bottom edge.
    std::vector<engine::Ref<engine::SceneObject>> m_listOffsetList_Bottom;

    /// Places the anchors. Without a UI root nothing moves.
    void Awake() override;
};
