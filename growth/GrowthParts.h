#pragma once
// The widgets the growth screens' templates are built from, and the look-up of a template's widget by
// its path below the template's root.

#include <string>
#include <string_view>

#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {
class EventListener;
class Grid;
class Label;
class ProgressBar;
class Sprite;
}  // namespace engine::ui

/// Builders of the growth screens' templates: each adds a named child under `parent` at a local position.
class GrowthParts {
public:
    GrowthParts() = delete;

    /// An empty child object.
    static engine::SceneObject& AddObject(engine::SceneObject& parent, const std::string& name, engine::Vector3 position);
    /// A one-line centred label, `width` wide.
    static engine::ui::Label& AddLabel(engine::SceneObject& parent, const std::string& name, engine::Vector3 position,
                                       float width, int depth = 4);
    /// A sliced sprite of the given size (the sprite name first, as the content test reads it).
    static engine::ui::Sprite& AddSprite(engine::SceneObject& parent, const std::string& sprite, const std::string& name,
                                         engine::Vector3 position, float width, float height, int depth = 2);
    /// A touchable sprite whose presses and clicks go to the returned listener (the sprite name is the
    /// last text, as the content test reads it).
    static engine::ui::EventListener& AddButton(engine::SceneObject& parent, const std::string& name,
                                                   const std::string& sprite, engine::Vector3 position, float width,
                                                   float height, int depth = 3);
    /// A clipping scroll view of the given size moving along `movement`, with a grid child "Grid" of
    /// cells `cellWidth` x `cellHeight`, `perLine` to a line (0: one line).
    static engine::ui::ScrollView& AddList(engine::SceneObject& parent, const std::string& name, engine::Vector3 position,
                                           float width, float height, engine::ui::Movement movement, float cellWidth,
                                           float cellHeight, int perLine);
    /// A left-to-right bar with a filled foreground sprite.
    static engine::ui::ProgressBar& AddBar(engine::SceneObject& parent, const std::string& name, engine::Vector3 position,
                                           float width, float height);
    /// The object at `path` ("A/B") below `root`, or null.
    static engine::SceneObject* Find(const engine::SceneObject& root, std::string_view path);
    /// The component T of the object at `path` below `root`, or null.
    template <class T>
    static engine::Ref<T> Get(const engine::SceneObject& root, std::string_view path)
    {
        engine::SceneObject* object = Find(root, path);
        return engine::Ref<T>(object != nullptr ? object->getComponent<T>() : nullptr);
    }
    /// Runs `act` on every click of the object at `path` below `root`; nothing when there is none.
    static void OnClick(const engine::SceneObject& root, std::string_view path, engine::Action<> act);
    /// Shows or hides an object; nothing for null.
    static void Show(engine::SceneObject* object, bool show);
    /// Sets the layer of an object and of everything below it.
    static void SetLayerRecursively(engine::SceneObject& object, int layer);
};
