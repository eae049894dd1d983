#pragma once
// The input of one world: injected events become the events of the next frame.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputEvent.h"

namespace engine {

/// Collects injected input (tests, the windowed program) and hands it to the frame: at the start of each
/// frame (onInput, before every other system) the queued events become this frame's events, in the order
/// they were injected, and the per-frame states (back key went down, pointer deltas, scroll) are updated.
/// Events injected during a frame belong to the next frame. Injection is safe from any thread.
class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world) : WorldSystem(world) {}

    int priority() const override { return -1000; }
    void onInput() override;

    // --- injection ---
    /// Queues an event as given (pointer move and up deltas are filled in when the frame takes it).
    void inject(const InputEvent& event);
    void injectPointerDown(int pointerId, Vector2 position);
    void injectPointerMove(int pointerId, Vector2 position);
    void injectPointerUp(int pointerId, Vector2 position);
    /// A scroll of `delta` wheel steps at a screen position.
    void injectScroll(Vector2 delta, Vector2 position = {});
    void injectBackKeyDown();
    void injectBackKeyUp();
    /// One press of the back key: down and up in the same frame.
    void injectBackKeyPress();
    /// Typed characters (UTF-8) for the focused text field; empty text is dropped.
    void injectText(std::string text);
    /// An editing key for the focused text field. [Limit: not Key::None or Key::Composing]
    void injectTextKey(TextInputEvent::Key key);
    /// The input method's text being composed (UTF-8), not yet typed; empty when the composition ended.
    void injectComposition(std::string text);

    // --- this frame ---
    /// The events of this frame in injection order.
    const std::vector<InputEvent>& events() const { return frameEvents_; }
    /// True in the one frame in which the back key went down.
    bool backKeyWentDown() const { return backWentDown_; }
    /// True while the back key is held (from its down to its up).
    bool backKeyHeld() const { return backHeld_; }
    /// True while a pointer is pressed.
    bool pointerHeld(int pointerId) const;
    /// True when a pointer went down / up in this frame.
    bool pointerWentDown(int pointerId) const;
    bool pointerWentUp(int pointerId) const;
    /// The last known screen position of a pointer (zero for one never seen).
    Vector2 pointerPosition(int pointerId) const;
    /// How far a pointer moved in this frame, in pixels (the drag delta while it is held).
    Vector2 pointerDelta(int pointerId) const;
    /// The ids of the pointers held now, in the order they went down.
    std::vector<int> heldPointers() const;
    /// Scroll steps of this frame, summed.
    Vector2 scrollDelta() const { return scrollDelta_; }
    /// The typed text and editing keys of this frame in injection order.
    const std::vector<TextInputEvent>& textEvents() const { return frameText_; }
    /// The next of this frame's text events that nobody took yet, marked taken; null when none is left.
    /// The focused field takes them one by one, so that what follows a change of focus is the next field's.
    const TextInputEvent* takeTextEvent();

private:
    struct Pointer {
        int id = 0;
        Vector2 position;
        Vector2 frameDelta;
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
    };

    Pointer& pointer(int id);
    const Pointer* findPointer(int id) const;

    std::mutex queueMutex_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frameEvents_;
    std::vector<TextInputEvent> textQueue_;
    std::vector<TextInputEvent> frameText_;
    std::size_t textTaken_ = 0;
    std::vector<Pointer> pointers_;
    std::vector<int> heldOrder_;
    Vector2 scrollDelta_;
    bool backWentDown_ = false;
    bool backHeld_ = false;
};

}  // namespace engine
