/*
 * Builds the parts of a UI window in code, as scene objects with UI components attached. AddObject
 * makes a placed child and AddSprite attaches an image to an existing object; the other helpers
 * combine these with their own components. Most return a reference to what they added, so the
 * caller can go on configuring it or use its object as the next parent. No state is kept between
 * calls. The fixed depths step up from the window frame (1) through button and input backgrounds
 * (2) to the input text (3).
 */
#include "framework/WindowParts.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"

// `depth` orders the window's panel, while the frame sprite has its own fixed depth of 1. The root
// receives its components directly, so this should run once per root.
void WindowParts::AddWindow(engine::SceneObject& root, int depth, float width, float height)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(depth);
    engine::SceneObject& frame = root.world().createObject("Window", &root);
    AddSprite(frame, "Popup_Frame", width, height, 1).setTouchable(true);
}

// The position is local to the parent, and the child is created in the parent's world.
engine::SceneObject& WindowParts::AddObject(engine::SceneObject& parent, const std::string& name, engine::Vector3 position)
{
    engine::SceneObject& object = parent.world().createObject(name, &parent);
    object.transform().setLocalPosition(position);
    return object;
}

// Attaches to the given object without making a child; AddImage is the variant that does. When
// `sliced` is false the sprite type stays at the component's default.
engine::ui::Sprite& WindowParts::AddSprite(engine::SceneObject& object, const std::string& sprite, float width,
                                           float height, int depth, bool sliced)
{
    auto& added = object.addComponent<engine::ui::Sprite>();
    added.setSpriteName(sprite);
    if (sliced) {
        added.setType(engine::ui::SpriteType::Sliced);
    }
    added.setDimensions(width, height);
    added.setDepth(depth);
    return added;
}

engine::ui::Sprite& WindowParts::AddImage(engine::SceneObject& parent, const std::string& name, const std::string& sprite,
                                          engine::Vector3 position, float width, float height, int depth, bool sliced)
{
    return AddSprite(AddObject(parent, name, position), sprite, width, height, depth, sliced);
}

// Without `centred` the alignment is not touched and stays at the label's default.
engine::ui::Label& WindowParts::AddLabel(engine::SceneObject& parent, const std::string& name, engine::Vector3 position,
                                         float width, float height, int fontSize, int depth, bool centred)
{
    auto& label = AddObject(parent, name, position).addComponent<engine::ui::Label>();
    label.setDimensions(width, height);
    label.setFontSize(fontSize);
    if (centred) {
        label.setAlignment(engine::ui::TextAlignment::Center);
    }
    label.setDepth(depth);
    return label;
}

// The clipping panel and the scroll view sit on the same object, so content has to be added below
// the returned view's object to be clipped and scrolled.
engine::ui::ScrollView& WindowParts::AddScroll(engine::SceneObject& parent, const std::string& name,
                                               engine::Vector3 position, float width, float height,
                                               engine::ui::Movement movement, std::optional<int> panelDepth)
{
    engine::SceneObject& object = AddObject(parent, name, position);
    auto& panel = object.addComponent<engine::ui::Panel>();
    // Without a given depth the panel keeps the one it was created with.
    if (panelDepth) {
        panel.setDepth(*panelDepth);
    }
    panel.setClipping(engine::ui::Clipping::Clip);
    // The region has no offset from the object, so `position` also places the visible area.
    panel.setBaseClipRegion({0.0f, 0.0f, width, height});
    auto& view = object.addComponent<engine::ui::ScrollView>();
    view.movement = movement;
    return view;
}

// Only the layout settings are stored here; the cells are added afterwards by the caller.
engine::ui::Grid& WindowParts::AddGrid(engine::SceneObject& parent, engine::Vector3 origin, float cellWidth,
                                       float cellHeight, int perLine, engine::ui::Arrangement arrangement)
{
    auto& grid = AddObject(parent, "Grid", origin).addComponent<engine::ui::Grid>();
    grid.arrangement = arrangement;
    grid.cellWidth = cellWidth;
    grid.cellHeight = cellHeight;
    grid.maxPerLine = perLine;
    return grid;
}

// The button component goes on the same object as its sprite, so moving or hiding that object
// affects both.
engine::ui::Button& WindowParts::AddButton(engine::SceneObject& parent, const std::string& name, const std::string& sprite,
                                           float width, float height, engine::Vector3 position)
{
    return AddImage(parent, name, sprite, position, width, height, 2).gameObject().addComponent<engine::ui::Button>();
}

// Builds a field of fixed size: a touchable background of 520 by 64 and a text label of 500 by 48,
// which leaves 10 units on each side and 8 above and below when both are centred.
engine::ui::InputField& WindowParts::AddInput(engine::SceneObject& parent, engine::Vector3 position)
{
    engine::SceneObject& object = AddObject(parent, "Input", position);
    AddSprite(object, "Input_Frame", 520.0f, 64.0f, 2).setTouchable(true);
    auto& label = AddLabel(object, "Label_Input", {}, 500.0f, 48.0f, 26, 3, true);
    auto& input = object.addComponent<engine::ui::InputField>();
    // The label is a child of the field's object and must exist before it can be linked as the
    // place where the input shows its text.
    input.setLabel(&label);
    return input;
}
