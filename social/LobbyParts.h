#pragma once
// Widget builders of the rankings, profile and adventure screens' templates, beside WindowParts.

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine::ui
class ObtainCardBase;

/// Builders of screen templates: each adds its widget as a child of `parent`.
class LobbyParts {
public:
    LobbyParts() = delete;

    /// A one-line label named `name` at `position`.
    static engine::ui::Label& AddLabel(engine::SceneObject& parent, const char* name, engine::Vector3 position,
                                       float width, int fontSize, int depth);
    /// A simple sprite object showing `sprite`, named `name`, at `position`.
    static engine::ui::Sprite& AddSprite(engine::SceneObject& parent, const char* sprite, const char* name,
                                         float width, float height, engine::Vector3 position, int depth);
    /// A button object named `name` whose click runs `click`.
    static engine::ui::Button& AddButton(engine::SceneObject& parent, const char* name, const char* sprite,
                                         float width, float height, engine::Vector3 position, engine::Action<> click);
    /// A clipped scroll view ("<name>") of the given size holding a grid ("<name>/Grid") of cells of
    /// `cell` size, `perLine` cells to a line (0: one line); `vertical` picks the scroll direction.
    static engine::ui::Grid& AddList(engine::SceneObject& parent, const char* name, engine::Vector3 position,
                                     engine::Vector2 size, engine::Vector2 cell, int perLine, bool vertical, int depth,
                                     engine::ui::ScrollView** scroll);
    /// A reward card ("Icon" and "Label_Amount") named `name` at `position`.
    static ObtainCardBase& AddObtainCard(engine::SceneObject& parent, const char* name, engine::Vector3 position,
                                         int depth);
};
