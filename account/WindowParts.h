#pragma once
// The widgets the account layer's windows are built from (their templates).

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class InputField;
class Sprite;
}  // namespace engine::ui

/// Builders of window templates: each adds its widget under `parent` (or to `object`).
class WindowParts {
public:
    WindowParts() = delete;

    /// A window root: its own UI root and a panel at `depth`, with a touchable frame of the given size.
    static void AddWindow(engine::SceneObject& root, int depth, float width, float height);
    /// A sliced sprite on `object`.
    static engine::ui::Sprite& AddSprite(engine::SceneObject& object, const char* sprite, float width, float height,
                                         int depth);
    /// A button with a sliced sprite, as a child of `parent` at `position`.
    static engine::ui::Button& AddButton(engine::SceneObject& parent, const char* name, const char* sprite, float width,
                                         float height, engine::Vector3 position);
    /// A one-line input field with its frame and value label, as a child of `parent` at `position`.
    static engine::ui::InputField& AddInput(engine::SceneObject& parent, engine::Vector3 position);
};
