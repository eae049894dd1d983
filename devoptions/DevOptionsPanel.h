#pragma once
// The debug panel: an overlay with one button per developer option, opened by its toggle button.
// The game client makes it when started with --dev-options.

#include <memory>

#include "devoptions/DevOptionRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
}

/// The overlay of the developer options; one per run, kept across scene loads.
class DevOptionsPanel : public engine::Component {
public:
    /// The panel of the current world, or null when none was made.
    static DevOptionsPanel* Instance();
    /// Makes the panel (object "DevOptionsPanel") once the first scene has loaded and woken.
    static void InstallStartupHook(engine::World& world);
    /// Makes the panel now: the toggle button "Button_Dev" and, hidden, one button per operation
    /// under "List", named after it.
    static DevOptionsPanel& Make(engine::World& world);

    /// The operations the buttons run (DevOptions' in declaration order).
    DevOptionRegistry m_Registry;
    /// The list of operation buttons.
    engine::Ref<engine::SceneObject> go_list;

    /// Shows or hides the list.
    void OnClick_Toggle();
    void Awake() override;
};
