#pragma once
// The widgets the windows and screens are built from (their templates): the one set the account,
// play, growth, shop and social screens use.

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class InputField;
class Label;
class Sprite;
}  // namespace engine::ui

/// Builders of window templates: each adds its widget under `parent` (or to `object`).
class WindowParts {
public:
    WindowParts() = delete;

    /// A window root: its own UI root and a panel at `depth`, with a touchable frame of the given size.
    static void AddWindow(engine::SceneObject& root, int depth, float width, float height);
    /// An empty child object of `parent` at `position`.
    static engine::SceneObject& AddObject(engine::SceneObject& parent, const std::string& name, engine::Vector3 position);
    /// A sliced (or, with `sliced` off, simple) sprite on `object`.
    static engine::ui::Sprite& AddSprite(engine::SceneObject& object, const std::string& sprite, float width,
                                         float height, int depth, bool sliced = true);
    /// A child of `parent` showing `sprite` (sliced unless `sliced` is off).
    static engine::ui::Sprite& AddImage(engine::SceneObject& parent, const std::string& name, const std::string& sprite,
                                        engine::Vector3 position, float width, float height, int depth,
                                        bool sliced = true);
    /// A label child of `parent`, centred when `centred` (else the label's own alignment).
    static engine::ui::Label& AddLabel(engine::SceneObject& parent, const std::string& name, engine::Vector3 position,
                                       float width, float height, int fontSize, int depth, bool centred = false);
    /// A clipping scroll view child of `parent` of the given size moving along `movement`; its panel
    /// at `panelDepth` when given.
    static engine::ui::ScrollView& AddScroll(engine::SceneObject& parent, const std::string& name,
                                             engine::Vector3 position, float width, float height,
                                             engine::ui::Movement movement, std::optional<int> panelDepth);
    /// The grid child "Grid" of `parent` at `origin`: cells `cellWidth` x `cellHeight`, `perLine` to a
    /// line (0: one line), filled along `arrangement`.
    static engine::ui::Grid& AddGrid(engine::SceneObject& parent, engine::Vector3 origin, float cellWidth,
                                     float cellHeight, int perLine,
                                     engine::ui::Arrangement arrangement = engine::ui::Arrangement::Horizontal);
    /// A button with a sliced sprite, as a child of `parent` at `position`.
    static engine::ui::Button& AddButton(engine::SceneObject& parent, const std::string& name, const std::string& sprite,
                                         float width, float height, engine::Vector3 position);
    /// A one-line input field with its frame and value label, as a child of `parent` at `position`.
    static engine::ui::InputField& AddInput(engine::SceneObject& parent, engine::Vector3 position);
};
