#pragma once
// Test helpers: tap, drag, hold and scroll widgets by their path in the tree ("Root/Popup/Button_OK"),
// as a finger would, with no window. Gestures inject pointer events through the input layer and run
// frames of the world.

#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/InputField.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::ui {

/// Drives the widgets of one world. Paths are those of World::find (active objects only). The pointer's
/// position is the input layer's, so helpers made one after another continue the same gesture.
class UiTesting {
public:
    explicit UiTesting(World& world) : world_(world) {}

    /// The pointer id gestures use. [Default: 0]
    int pointerId = 0;

    /// Screen point in pixels of the centre of the path's widget (or of the widgets below it); nothing
    /// when the path names no active object with a widget.
    std::optional<Vector2> screenPoint(std::string_view path);
    /// The object a touch at the path's centre would reach now (after a layout pass), or null.
    SceneObject* hitAt(std::string_view path);
    /// True when a touch at the path's centre reaches that object itself.
    bool canTap(std::string_view path);

    /// Press and release at the widget's centre, one frame each. False (one error line) for a bad path.
    bool tap(std::string_view path);
    /// Presses at the widget's centre and keeps the pointer down (one frame); release() ends it.
    bool press(std::string_view path);
    /// Two taps within the double-click time.
    bool doubleTap(std::string_view path);
    /// Press, keep the pointer still for `seconds` of unscaled time (frames run), release.
    bool hold(std::string_view path, double seconds);
    /// Press at the widget's centre, move by `pixels` in `steps` equal frames, then release when asked.
    bool drag(std::string_view path, Vector2 pixels, int steps = 6, bool release = true);
    /// Wheel steps over the widget (one frame).
    bool scroll(std::string_view path, float steps);

    /// Taps an input field by path (selecting it) and types text into it (one frame).
    bool type(std::string_view path, std::string_view text);
    /// Types into the selected input field, or presses an editing key on it.
    void typeText(std::string_view text);
    void pressKey(TextKey key);

    /// The same gestures at screen points (pixels, origin bottom-left).
    void tapAt(Vector2 pixels);
    void pressAt(Vector2 pixels);
    /// Moves the pressed pointer by `pixels` in `steps` equal frames.
    void moveBy(Vector2 pixels, int steps = 1);
    /// Releases the pointer where it is (one frame).
    void release();

private:
    std::optional<Vector2> screenPointOf(SceneObject& object);
    std::optional<Vector2> pointOrError(std::string_view path);
    void frame();

    World& world_;
};

}  // namespace engine::ui
