/*
 * Turns a widget path into a screen point and plays pointer, wheel and text input there. Path
 * gestures first resolve the point, so a bad path logs one error and injects nothing; they then
 * share the point-based helpers. Each injected event is followed by one step of the world before
 * the next, so a press and its release fall in separate frames. No gesture state is kept here: the
 * pointer position is read back from the input system.
 */
#include "engine/ui/UiTesting.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

std::optional<Vector2> UiTesting::screenPoint(std::string_view path)
{
    SceneObject* object = world_.find(path);
    return object != nullptr ? screenPointOf(*object) : std::nullopt;
}

std::optional<Vector2> UiTesting::screenPointOf(SceneObject& object)
{
    // Layout must be current before any corner is read, or the point would reflect old positions.
    UiSystem& ui = world_.system<UiSystem>();
    ui.ensureLayout();
    std::vector<Widget*> widgets;
    // The object's own active widget wins; its children are measured only when it has none.
    if (Widget* own = object.getComponent<Widget>(); own != nullptr && own->isActiveAndEnabled()) {
        widgets.push_back(own);
    } else {
        widgets = object.getComponentsInChildren<Widget>();
    }
    if (widgets.empty()) {
        return std::nullopt;
    }
    const RootSpace space = ui.rootSpaceOf(object);
    float x0 = 0.0f;
    float x1 = 0.0f;
    float y0 = 0.0f;
    float y1 = 0.0f;
    // The first corner seeds the box. Starting from the zeros instead would pull the origin into
    // it.
    bool first = true;
    for (const Widget* w : widgets) {
        for (const Vector3& corner : w->worldCorners()) {
            const Vector3 p = space.worldToRoot(corner);
            x0 = first ? p.x : std::min(x0, p.x);
            x1 = first ? p.x : std::max(x1, p.x);
            y0 = first ? p.y : std::min(y0, p.y);
            y1 = first ? p.y : std::max(y1, p.y);
            first = false;
        }
    }
    // Centre of the box round all the corners: children spanning x 0..100 and 200..300 give 150,
    // which may lie on neither.
    return space.rootToScreen({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
}

SceneObject* UiTesting::hitAt(std::string_view path)
{
    const std::optional<Vector2> p = screenPoint(path);
    if (!p) {
        return nullptr;
    }
    return world_.system<UiSystem>().hitTest(*p);
}

bool UiTesting::canTap(std::string_view path)
{
    SceneObject* target = world_.find(path);
    if (target == nullptr) {
        return false;
    }
    const std::optional<Vector2> p = screenPointOf(*target);
    // Compares identity, so a hit on a child or on a covering widget gives false.
    return p && world_.system<UiSystem>().hitTest(*p) == target;
}

bool UiTesting::tap(std::string_view path)
{
    const std::optional<Vector2> p = pointOrError(path);
    if (!p) {
        return false;
    }
    tapAt(*p);
    return true;
}

bool UiTesting::press(std::string_view path)
{
    const std::optional<Vector2> p = pointOrError(path);
    if (!p) {
        return false;
    }
    pressAt(*p);
    return true;
}

bool UiTesting::doubleTap(std::string_view path)
{
    const std::optional<Vector2> p = pointOrError(path);
    if (!p) {
        return false;
    }
    // Both taps use the point found before the first, even if that tap moves the widget.
    tapAt(*p);
    tapAt(*p);
    return true;
}

bool UiTesting::hold(std::string_view path, double seconds)
{
    const std::optional<Vector2> p = pointOrError(path);
    if (!p) {
        return false;
    }
    pressAt(*p);
    // Read after the press frame, so that frame does not count towards the hold.
    const double start = world_.clock().unscaledTime();
    // The small tolerance stops rounding in the summed frame times from adding an extra frame.
    while (world_.clock().unscaledTime() - start < seconds - 1e-9) {
        frame();
    }
    release();
    return true;
}

bool UiTesting::drag(std::string_view path, Vector2 pixels, int steps, bool releaseAtEnd)
{
    const std::optional<Vector2> p = pointOrError(path);
    if (!p) {
        return false;
    }
    pressAt(*p);
    moveBy(pixels, steps);
    if (releaseAtEnd) {
        release();
    }
    return true;
}

bool UiTesting::scroll(std::string_view path, float steps)
{
    const std::optional<Vector2> p = pointOrError(path);
    if (!p) {
        return false;
    }
    world_.system<InputSystem>().injectScroll({0.0f, steps}, *p);
    frame();
    return true;
}

bool UiTesting::type(std::string_view path, std::string_view text)
{
    if (!tap(path)) {
        return false;
    }
    typeText(text);
    return true;
}

void UiTesting::typeText(std::string_view text)
{
    world_.system<UiSystem>().typeText(text);
    frame();
}

void UiTesting::pressKey(TextKey key)
{
    world_.system<UiSystem>().pressTextKey(key);
    frame();
}

void UiTesting::tapAt(Vector2 pixels)
{
    pressAt(pixels);
    release();
}

void UiTesting::pressAt(Vector2 pixels)
{
    world_.system<InputSystem>().injectPointerDown(pointerId, pixels);
    frame();
}

void UiTesting::moveBy(Vector2 pixels, int steps)
{
    const int n = steps > 0 ? steps : 1;
    InputSystem& input = world_.system<InputSystem>();
    // Read once, so each step is an offset from the start and rounding does not build up. Moving
    // 60 pixels in 6 steps visits 10, 20 and so on up to 60.
    const Vector2 start = input.pointerPosition(pointerId);
    for (int i = 1; i <= n; ++i) {
        input.injectPointerMove(pointerId, start + pixels * (static_cast<float>(i) / static_cast<float>(n)));
        frame();
    }
}

void UiTesting::release()
{
    InputSystem& input = world_.system<InputSystem>();
    // Lifts at the pointer's current position, so a drag ends where its last move left it.
    input.injectPointerUp(pointerId, input.pointerPosition(pointerId));
    frame();
}

std::optional<Vector2> UiTesting::pointOrError(std::string_view path)
{
    std::optional<Vector2> p = screenPoint(path);
    if (!p) {
        world_.log().error("UiTesting: no active widget at \"" + std::string(path) + "\"");
    }
    return p;
}

void UiTesting::frame()
{
    world_.step();
}

}  // namespace engine::ui
