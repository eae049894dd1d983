/*
 * Assembles the basic widgets of a window from scene objects and UI components. AddWindow prepares
 * the root and its frame, and the button and input builders then add child objects to a given
 * parent. They share AddSprite for their backgrounds, and the depths grow from frame to widget to
 * text, so that each is drawn over the one before.
 */
#include "account/WindowParts.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"

void WindowParts::AddWindow(engine::SceneObject& root, int depth, float width, float height)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(depth);
    engine::SceneObject& frame = root.world().createObject("Window", &root);
    // Depth 1 keeps the frame beneath the buttons and inputs, which use 2.
    AddSprite(frame, "Popup_Frame", width, height, 1).setTouchable(true);
}

engine::ui::Sprite& WindowParts::AddSprite(engine::SceneObject& object, const char* sprite, float width, float height,
                                           int depth)
{
    auto& added = object.addComponent<engine::ui::Sprite>();
    added.setSpriteName(sprite);
    added.setType(engine::ui::SpriteType::Sliced);
    added.setDimensions(width, height);
    added.setDepth(depth);
    return added;
}

engine::ui::Button& WindowParts::AddButton(engine::SceneObject& parent, const char* name, const char* sprite,
                                           float width, float height, engine::Vector3 position)
{
    engine::SceneObject& object = parent.world().createObject(name, &parent);
    object.transform().setLocalPosition(position);
    AddSprite(object, sprite, width, height, 2);
    // The caller gets the Button component and attaches its own action; none is set here.
    return object.addComponent<engine::ui::Button>();
}

engine::ui::InputField& WindowParts::AddInput(engine::SceneObject& parent, engine::Vector3 position)
{
    engine::World& world = parent.world();
    engine::SceneObject& object = world.createObject("Input", &parent);
    object.transform().setLocalPosition(position);
    AddSprite(object, "Input_Frame", 520.0f, 64.0f, 2).setTouchable(true);
    engine::SceneObject& labelObject = world.createObject("Label_Input", &object);
    auto& label = labelObject.addComponent<engine::ui::Label>();
    label.setDimensions(500.0f, 48.0f);
    label.setFontSize(26);
    label.setAlignment(engine::ui::TextAlignment::Center);
    // One above the input's frame at 2, so the text is not hidden behind it.
    label.setDepth(3);
    auto& input = object.addComponent<engine::ui::InputField>();
    // The field shows its text through this label, so the label has to be made first.
    input.setLabel(&label);
    return input;
}
