#pragma once
// One input event of a frame: pointer, scroll wheel or the device back key; and typed text.

#include <string>

#include "engine/core/Math.h"

namespace engine {

/// What happened.
enum class InputEventType {
    PointerDown,  ///< a touch or button press began
    PointerMove,  ///< a pointer moved (pressed or not)
    PointerUp,    ///< a touch or button press ended
    Scroll,       ///< a wheel or two-finger scroll
    BackKeyDown,  ///< the device back key (Escape on a desktop) went down
    BackKeyUp,    ///< the device back key went up
};

/// An input event. Screen positions are pixels with the origin at the bottom-left corner and y up.
struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int pointerId = 0;  ///< which pointer (touch finger or mouse button), pointer events only [>= 0]
    Vector2 position;   ///< pointer and scroll events: screen position in pixels
    Vector2 delta;      ///< move and up: pixels since this pointer's previous event; scroll: wheel steps
};

/// Keyboard text of a frame for the focused text field: characters typed, the input method's text being
/// composed, or an editing key (a held key repeats, each repeat one event).
struct TextInputEvent {
    enum class Key { None, Backspace, Delete, Left, Right, Home, End, Enter, Composing };
    Key key = Key::None;  ///< None: `text` was typed; Composing: `text` is being composed (empty: no longer)
    std::string text;     ///< UTF-8
};

}  // namespace engine
