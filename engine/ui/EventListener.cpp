/*
 * Passes each widget event to the matching public list through runAll, which adds the object as
 * sender. Callers get the listener with Get and append their actions to its lists.
 */
#include "engine/ui/EventListener.h"

namespace engine::ui {

namespace {

// Runs a copy of the list: an action may change the list it is in.
template <class... A>
void runAll(const Component& self, const std::vector<Action<SceneObject&, A...>>& list, A... args)
{
    // Checked here for all events, because the UI system also delivers them to disabled
    // components.
    if (!self.enabled()) {
        return;
    }
    const std::vector<Action<SceneObject&, A...>> copy = list;
    // An action added during the run first runs at the next event; one removed during it still
    // runs this time.
    for (const auto& action : copy) {
        action(self.gameObject(), args...);
    }
}

}  // namespace

EventListener& EventListener::Get(SceneObject& object)
{
    if (EventListener* found = object.getComponent<EventListener>()) {
        return *found;
    }
    return object.addComponent<EventListener>();
}

void EventListener::OnClick()
{
    runAll(*this, onClick);
}

void EventListener::OnDoubleClick()
{
    runAll(*this, onDoubleClick);
}

void EventListener::OnPress(bool pressed)
{
    runAll(*this, onPress, pressed);
}

void EventListener::OnHold()
{
    runAll(*this, onHold);
}

void EventListener::OnDragStart()
{
    runAll(*this, onDragStart);
}

void EventListener::OnDrag(Vector2 delta)
{
    runAll(*this, onDrag, delta);
}

void EventListener::OnDragEnd()
{
    runAll(*this, onDragEnd);
}

void EventListener::OnScroll(float delta)
{
    runAll(*this, onScroll, delta);
}

void EventListener::OnPan(Vector2 delta)
{
    runAll(*this, onPan, delta);
}

void EventListener::OnSelect(bool selected)
{
    runAll(*this, onSelect, selected);
}

}  // namespace engine::ui
