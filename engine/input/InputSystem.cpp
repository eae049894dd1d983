/*
 * Turns input injected from any thread into a stable per-frame view. The inject functions append
 * to two queues under one mutex; onInput() swaps the queues into the frame lists and replays the
 * events in order to update pointer, scroll and back key state. The queries read that state
 * without locking, so they belong on the thread that runs the frame. Held states carry over
 * between frames, while deltas and went-down or went-up flags start afresh in each.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <utility>

namespace engine {

void InputSystem::onInput()
{
    // Emptied before the swap, because the swap hands these vectors to the queues: leftover events
    // would be replayed next frame.
    frameEvents_.clear();
    frameText_.clear();
    textTaken_ = 0;
    {
        // The lock covers just the swaps, so injecting threads never wait for the event processing
        // below.
        const std::lock_guard lock(queueMutex_);
        frameEvents_.swap(queue_);
        frameText_.swap(textQueue_);
    }
    backWentDown_ = false;
    scrollDelta_ = {};
    for (auto& p : pointers_) {
        p.frameDelta = {};
        p.wentDown = false;
        p.wentUp = false;
    }
    for (auto& e : frameEvents_) {
        switch (e.type) {
        case InputEventType::PointerDown: {
            Pointer& p = pointer(e.pointerId);
            // A press sets the position without counting as movement: a touch lifted at x 10 and
            // put down at x 200 gives no drag of 190.
            e.delta = {};
            p.position = e.position;
            p.wentDown = true;
            // A repeated down for a held pointer keeps its single entry and its place in the
            // order.
            if (!p.held) {
                p.held = true;
                heldOrder_.push_back(p.id);
            }
            break;
        }
        case InputEventType::PointerMove:
        case InputEventType::PointerUp: {
            Pointer& p = pointer(e.pointerId);
            e.delta = e.position - p.position;
            p.frameDelta += e.delta;
            p.position = e.position;
            if (e.type == InputEventType::PointerUp) {
                // wentDown stays set, so a tap within one frame reports both down and up although
                // the pointer is no longer held.
                p.wentUp = true;
                p.held = false;
                std::erase(heldOrder_, p.id);
            }
            break;
        }
        case InputEventType::Scroll:
            scrollDelta_ += e.delta;
            break;
        case InputEventType::BackKeyDown:
            // Key repeat while held does not count as a new press.
            if (!backHeld_) {
                backWentDown_ = true;
            }
            backHeld_ = true;
            break;
        case InputEventType::BackKeyUp:
            backHeld_ = false;
            break;
        }
    }
}

void InputSystem::inject(const InputEvent& event)
{
    const std::lock_guard lock(queueMutex_);
    queue_.push_back(event);
}

void InputSystem::injectPointerDown(int pointerId, Vector2 position)
{
    inject({InputEventType::PointerDown, pointerId, position, {}});
}

void InputSystem::injectPointerMove(int pointerId, Vector2 position)
{
    inject({InputEventType::PointerMove, pointerId, position, {}});
}

void InputSystem::injectPointerUp(int pointerId, Vector2 position)
{
    inject({InputEventType::PointerUp, pointerId, position, {}});
}

void InputSystem::injectScroll(Vector2 delta, Vector2 position)
{
    inject({InputEventType::Scroll, 0, position, delta});
}

void InputSystem::injectBackKeyDown()
{
    inject({InputEventType::BackKeyDown, 0, {}, {}});
}

void InputSystem::injectBackKeyUp()
{
    inject({InputEventType::BackKeyUp, 0, {}, {}});
}

void InputSystem::injectBackKeyPress()
{
    // Both events go in under one lock, so onInput() cannot take the down in one frame and the up
    // in the next.
    const std::lock_guard lock(queueMutex_);
    queue_.push_back({InputEventType::BackKeyDown, 0, {}, {}});
    queue_.push_back({InputEventType::BackKeyUp, 0, {}, {}});
}

void InputSystem::injectText(std::string text)
{
    if (text.empty()) {
        return;
    }
    const std::lock_guard lock(queueMutex_);
    textQueue_.push_back({TextInputEvent::Key::None, std::move(text)});
}

void InputSystem::injectTextKey(TextInputEvent::Key key)
{
    if (key == TextInputEvent::Key::None || key == TextInputEvent::Key::Composing) {
        return;
    }
    const std::lock_guard lock(queueMutex_);
    textQueue_.push_back({key, {}});
}

const TextInputEvent* InputSystem::takeTextEvent()
{
    // The returned pointer refers into frameText_ and holds until the next onInput(), which also
    // resets the index.
    return textTaken_ < frameText_.size() ? &frameText_[textTaken_++] : nullptr;
}

void InputSystem::injectComposition(std::string text)
{
    const std::lock_guard lock(queueMutex_);
    // Empty text is queued too, unlike in injectText(), since it marks the end of a composition.
    textQueue_.push_back({TextInputEvent::Key::Composing, std::move(text)});
}

bool InputSystem::pointerHeld(int pointerId) const
{
    const Pointer* p = findPointer(pointerId);
    return p != nullptr && p->held;
}

bool InputSystem::pointerWentDown(int pointerId) const
{
    const Pointer* p = findPointer(pointerId);
    return p != nullptr && p->wentDown;
}

bool InputSystem::pointerWentUp(int pointerId) const
{
    const Pointer* p = findPointer(pointerId);
    return p != nullptr && p->wentUp;
}

Vector2 InputSystem::pointerPosition(int pointerId) const
{
    const Pointer* p = findPointer(pointerId);
    return p != nullptr ? p->position : Vector2{};
}

Vector2 InputSystem::pointerDelta(int pointerId) const
{
    const Pointer* p = findPointer(pointerId);
    return p != nullptr ? p->frameDelta : Vector2{};
}

std::vector<int> InputSystem::heldPointers() const
{
    return heldOrder_;
}

InputSystem::Pointer& InputSystem::pointer(int id)
{
    for (auto& p : pointers_) {
        if (p.id == id) {
            return p;
        }
    }
    Pointer p;
    p.id = id;
    // Adding may move the vector's storage, so a reference from an earlier call must not be kept
    // across this one.
    pointers_.push_back(p);
    return pointers_.back();
}

const InputSystem::Pointer* InputSystem::findPointer(int id) const
{
    for (const auto& p : pointers_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace engine
