// Pointer dispatch of the widget area: the input layer's events to presses, drags, clicks, holds, wheel
// steps and selection, each sent to the event handlers of the object hit.

#include "engine/ui/UiSystem.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventHandler.h"

namespace engine::ui {

void UiSystem::onInput()
{
    // Presses, releases and wheel steps lay the trees out before their hit test; moves need none.
    if (InputSystem* input = world().findSystem<InputSystem>()) {
        // Handlers run inside this loop, so it walks its own copy of the events.
        const std::vector<InputEvent> events = input->events();
        for (const InputEvent& e : events) {
            switch (e.type) {
            case InputEventType::PointerDown:
                pointerDown(e.pointerId, e.position);
                break;
            case InputEventType::PointerMove:
                pointerMove(e.pointerId, e.position);
                break;
            case InputEventType::PointerUp:
                pointerUp(e.pointerId, e.position);
                break;
            case InputEventType::Scroll:
                // A purely horizontal wheel step counts as a vertical one; when both axes moved, y
                // wins.
                wheel(e.position, e.delta.y != 0.0f ? e.delta.y : e.delta.x);
                break;
            default:
                break;
            }
        }
    }
    // Runs after the events, so a pointer released in this frame has already left touches_ and
    // gets no hold.
    checkHolds();
}

// Calls every live event handler on the target. The handlers are gathered as handles first,
// because a call may add or destroy components of the object being walked; one destroyed by an
// earlier call then reads as null and is passed over.
template <class F>
void UiSystem::send(SceneObject* target, F&& call)
{
    if (target == nullptr || target->isDestroyed() || !target->activeInHierarchy()) {
        return;
    }
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components()) {
        if (!c->isDestroyed() && componentAs<EventHandler>(c.get()) != nullptr) {
            handlers.emplace_back(c.get());
        }
    }
    // Sends can nest, for instance when a handler selects another object, so the outer sender is
    // put back afterwards instead of being cleared.
    const Ref<SceneObject> previous = sender_;
    sender_ = target;
    for (const Ref<Component>& r : handlers) {
        if (Component* c = r.get()) {
            call(*componentAs<EventHandler>(c));
        }
    }
    sender_ = previous;
}

void UiSystem::pointerDown(int id, Vector2 pixels)
{
    // A pointer that goes down again without having come up loses its old press first.
    if (const auto old = touches_.find(id); old != touches_.end() && old->second.down) {
        dispatchRelease(old->second, true);
    }
    refresh();
    // A std::map keeps this reference valid while entries of other pointers are added or erased.
    Touch& touch = touches_[id];
    touch = Touch{};
    touch.id = id;
    touch.position = pixels;
    touch.pressPosition = pixels;
    touch.pressTime = world().clock().unscaledTime();
    touch.down = true;
    SceneObject* target = hitTest(pixels);
    // The object hit here owns the pointer until its release: drags, the hold and the release go
    // to it even when the pointer has moved over something else.
    touch.pressed = target;
    current_ = &touch;
    // Selection changes before the press is sent, so OnSelect comes ahead of OnPress(true). A
    // press that hits nothing clears the selection.
    setSelectedObject(target);
    send(target, [](EventHandler& h) { h.OnPress(true); });
    lastTouch_ = touch;
    // The map entry goes away on release, so between events current_ points to a copy that stays.
    current_ = &lastTouch_;
}

// Moves of a pointer that is not down are dropped, so there is no hover.
void UiSystem::pointerMove(int id, Vector2 pixels)
{
    const auto it = touches_.find(id);
    if (it == touches_.end() || !it->second.down) {
        return;
    }
    Touch& touch = it->second;
    const Vector2 delta = pixels - touch.position;
    if (delta == Vector2()) {
        return;
    }
    touch.position = pixels;
    touch.totalDelta = pixels - touch.pressPosition;
    current_ = &touch;
    SceneObject* target = touch.pressed.get();
    if (!touch.dragStarted) {
        // With a threshold of 4, a total of exactly 4 pixels is still a press. At 5 pixels
        // OnDragStart is sent, then OnDrag with the whole 5, so the handler misses none of the
        // movement made below the threshold.
        if (touch.totalDelta.magnitude() > dragThreshold) {
            touch.dragStarted = true;
            touch.delta = touch.totalDelta;
            send(target, [](EventHandler& h) { h.OnDragStart(); });
            send(target, [&](EventHandler& h) { h.OnDrag(touch.totalDelta); });
        }
    } else {
        touch.delta = delta;
        send(target, [&](EventHandler& h) { h.OnDrag(delta); });
    }
    lastTouch_ = touch;
    current_ = &lastTouch_;
}

void UiSystem::pointerUp(int id, Vector2 pixels)
{
    const auto it = touches_.find(id);
    if (it == touches_.end() || !it->second.down) {
        return;
    }
    // The release position is handled as a move first, so a pointer that comes up far from its
    // press becomes a drag and sends no click.
    pointerMove(id, pixels);
    dispatchRelease(it->second, false);
}

void UiSystem::pointerCancel(int id)
{
    const auto it = touches_.find(id);
    if (it == touches_.end() || !it->second.down) {
        return;
    }
    dispatchRelease(it->second, true);
}

void UiSystem::dispatchRelease(Touch& touch, bool cancelled)
{
    refresh();
    // Cleared before any handler runs, so anyPointerDown() no longer counts this pointer during
    // the release events.
    touch.down = false;
    current_ = &touch;
    // Read through the handle at each step: a handler may destroy the pressed object (a card that
    // removes itself on click), and a raw pointer would then dangle.
    if (touch.dragStarted) {
        send(touch.pressed.get(), [](EventHandler& h) { h.OnDragEnd(); });
    }
    send(touch.pressed.get(), [](EventHandler& h) { h.OnPress(false); });
    SceneObject* pressed = touch.pressed.get();
    // A click needs a release that was not cancelled, a press that never became a drag, and the
    // pressed object still alive and topmost at the release point. The hit test comes after
    // OnPress(false), so it sees what that handler changed. A hold sent earlier does not prevent
    // the click.
    if (!cancelled && !touch.dragStarted && pressed != nullptr && hitTest(touch.position) == pressed) {
        send(pressed, [](EventHandler& h) { h.OnClick(); });
        // OnClick may have destroyed the object, so the handle is read again before the double
        // click is considered.
        pressed = touch.pressed.get();
        const double now = world().clock().unscaledTime();
        if (pressed == nullptr) {
            lastClicked_.reset();
        } else if (lastClicked_.get() == pressed && now - lastClickTime_ < doubleClickSeconds) {
            send(pressed, [](EventHandler& h) { h.OnDoubleClick(); });
            // Forgetting the object makes the next click a first one: clicks at 1.0, 1.2 and 1.4 s
            // send OnDoubleClick at 1.2 only. OnClick is sent for all three.
            lastClicked_.reset();
        } else {
            lastClicked_ = pressed;
            lastClickTime_ = now;
        }
    }
    lastTouch_ = touch;
    current_ = &lastTouch_;
    touches_.erase(touch.id);
}

void UiSystem::wheel(Vector2 pixels, float delta)
{
    if (delta == 0.0f) {
        return;
    }
    refresh();
    send(hitTest(pixels), [delta](EventHandler& h) { h.OnScroll(delta); });
}

void UiSystem::pan(Vector2 delta)
{
    send(selected_.get(), [delta](EventHandler& h) { h.OnPan(delta); });
}

void UiSystem::setSelectedObject(SceneObject* object)
{
    if (selected_.get() == object) {
        return;
    }
    SceneObject* old = selected_.get();
    // Set before the sends, so a handler asking for the selected object already gets the new one.
    // Selecting the same object again sends nothing.
    selected_ = object;
    send(old, [](EventHandler& h) { h.OnSelect(false); });
    send(object, [](EventHandler& h) { h.OnSelect(true); });
}

bool UiSystem::anyPointerDown() const
{
    for (const auto& [id, touch] : touches_) {
        if (touch.down) {
            return true;
        }
    }
    return false;
}

void UiSystem::typeText(std::string_view text)
{
    SceneObject* selected = selected_.get();
    if (selected == nullptr || !selected->activeInHierarchy()) {
        return;
    }
    // Being the selected object is not enough; the field itself must also report that it is
    // selected.
    if (InputField* field = selected->getComponent<InputField>(); field != nullptr && field->isSelected()) {
        field->insert(text);
    }
}

void UiSystem::pressTextKey(TextKey key)
{
    SceneObject* selected = selected_.get();
    if (selected == nullptr || !selected->activeInHierarchy()) {
        return;
    }
    if (InputField* field = selected->getComponent<InputField>(); field != nullptr && field->isSelected()) {
        field->key(key);
    }
}

void UiSystem::checkHolds()
{
    const double now = world().clock().unscaledTime();
    // Due pointers are collected first and looked up again by id, because an OnHold handler may
    // cancel a pointer and erase its entry, which would break a loop over the map.
    std::vector<int> due;
    for (auto& [id, touch] : touches_) {
        // The small tolerance lets a press count as due when summed frame times fall just short of
        // holdSeconds through rounding.
        if (touch.down && !touch.dragStarted && !touch.holdSent && now - touch.pressTime >= holdSeconds - 1e-9) {
            touch.holdSent = true;
            due.push_back(id);
        }
    }
    for (const int id : due) {
        const auto it = touches_.find(id);
        if (it == touches_.end()) {
            continue;
        }
        current_ = &it->second;
        send(it->second.pressed.get(), [](EventHandler& h) { h.OnHold(); });
        lastTouch_ = it->second;
        current_ = &lastTouch_;
    }
}

}  // namespace engine::ui
