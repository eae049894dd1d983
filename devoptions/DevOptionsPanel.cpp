/*
 * Builds the overlay in code: a root that survives scene loads, a toggle button, and a hidden grid
 * with one button per registry entry. InstallStartupHook defers Make to the world's startup hook.
 * Awake fills the registry, and Make depends on that having happened when it walks the entries. A
 * tap looks its operation up in the registry by name.
 */
#include "devoptions/DevOptionsPanel.h"

#include "devoptions/DevOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "framework/Registered.h"

namespace {

constexpr int kPanelDepth = 200;

// The sprite and the button share one object, and the caption sits on a child one depth higher so
// it draws over the sprite. The name serves as both object name and caption.
engine::ui::Button& AddButton(engine::SceneObject& parent, const std::string& name, engine::Vector3 position, float width,
                              float height, const char* sprite)
{
    engine::SceneObject& object = parent.world().createObject(name, &parent);
    object.transform().setLocalPosition(position);
    auto& image = object.addComponent<engine::ui::Sprite>();
    image.setSpriteName(sprite);
    image.setType(engine::ui::SpriteType::Sliced);
    image.setDimensions(width, height);
    image.setDepth(2);
    engine::SceneObject& text = parent.world().createObject("Label", &object);
    auto& label = text.addComponent<engine::ui::Label>();
    label.setDimensions(width - 8.0f, height - 8.0f);
    label.setFontSize(16);
    label.setDepth(3);
    label.setText(name);
    return object.addComponent<engine::ui::Button>();
}

}  // namespace

DevOptionsPanel* DevOptionsPanel::Instance()
{
    return Registered<DevOptionsPanel>::get();
}

void DevOptionsPanel::InstallStartupHook(engine::World& world)
{
    // The hook holds the world by reference, so the world must still exist when it runs.
    world.addStartupHook([&world] { Make(world); });
}

DevOptionsPanel& DevOptionsPanel::Make(engine::World& world)
{
    engine::SceneObject& root = world.createObject("DevOptionsPanel");
    world.dontDestroyOnLoad(root);
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(kPanelDepth);
    auto& panel = root.addComponent<DevOptionsPanel>();
    AddButton(root, "Button_Dev", {300.0f, 600.0f, 0.0f}, 100.0f, 50.0f, "Tab_Off")
        .setOnClick(engine::Action<>(&panel, &DevOptionsPanel::OnClick_Toggle));

    engine::SceneObject& list = world.createObject("List", &root);
    list.transform().setLocalPosition({-270.0f, 540.0f, 0.0f});
    auto& grid = list.addComponent<engine::ui::Grid>();
    grid.cellWidth = 180.0f;
    grid.cellHeight = 54.0f;
    grid.maxPerLine = 4;
    for (const DevOptionRegistry::Entry& entry : panel.m_Registry.Entries()) {
        // The handler keeps its own copy of the name and a Ref that it tests at the tap, so it
        // depends on neither the loop variable nor a living panel.
        const std::string name = entry.name;
        const engine::Ref<DevOptionsPanel> self(&panel);
        // Runs on the main thread, in the frame of the tap.
        AddButton(list, name, {}, 172.0f, 48.0f, "Tab_On").setOnClick(engine::Action<>([self, name] {
            if (self) {
                self->m_Registry.Run(name);
            }
        }));
    }
    // The buttons were all created at the origin; this spreads them over the cells.
    grid.Reposition();
    list.setActive(false);
    panel.go_list = engine::Ref<engine::SceneObject>(&list);
    return panel;
}

void DevOptionsPanel::Awake()
{
    Registered<DevOptionsPanel>::set(this);
    DevOptions::Register(m_Registry);
}

void DevOptionsPanel::OnClick_Toggle()
{
    if (go_list) {
        go_list->setActive(!go_list->activeSelf());
    }
}
