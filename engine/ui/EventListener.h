#pragma once
// Event lists attachable from code to any widget's object; every event carries its sender.

#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventHandler.h"

namespace engine::ui {

/// Runs lists of actions on the events of its object; each action gets the object (the sender).
/// A disabled listener runs nothing and does not take touches.
class EventListener : public Component, public EventHandler {
public:
    EventListener() = default;
    /// A copy with empty lists: listeners are attached from code to each object.
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<EventListener>(); }

    /// The listener of an object, added when it has none.
    static EventListener& Get(SceneObject& object);

    std::vector<Action<SceneObject&>> onClick;
    std::vector<Action<SceneObject&>> onDoubleClick;
    /// Press (true) and release (false).
    std::vector<Action<SceneObject&, bool>> onPress;
    std::vector<Action<SceneObject&>> onHold;
    std::vector<Action<SceneObject&>> onDragStart;
    /// Drag steps in screen pixels.
    std::vector<Action<SceneObject&, Vector2>> onDrag;
    std::vector<Action<SceneObject&>> onDragEnd;
    /// Wheel steps.
    std::vector<Action<SceneObject&, float>> onScroll;
    std::vector<Action<SceneObject&, Vector2>> onPan;
    std::vector<Action<SceneObject&, bool>> onSelect;

    void OnClick() override;
    void OnDoubleClick() override;
    void OnPress(bool pressed) override;
    void OnHold() override;
    void OnDragStart() override;
    void OnDrag(Vector2 delta) override;
    void OnDragEnd() override;
    void OnScroll(float delta) override;
    void OnPan(Vector2 delta) override;
    void OnSelect(bool selected) override;
    bool acceptsTouches() const override { return enabled(); }
};

}  // namespace engine::ui
