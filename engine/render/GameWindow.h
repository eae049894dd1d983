#pragma once
// The game's window: an SDL2 window (or an off-screen picture) that draws the world and the widget trees
// every frame and turns mouse and keyboard events into the input layer's pointer, scroll, back key and
// typed text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {
class Settings;
}

namespace engine::render {

class TextPainter;
class WidgetPainter;
class WorldPainter;

/// How the window opens.
struct WindowSettings {
    /// Draw with the software renderer into a picture in memory: no display needed, nothing shown.
    bool offscreen = false;
    /// Size in pixels, portrait. [Limit: > 0]
    int width = 720;
    int height = 1280;
    /// Font file of the labels; empty: findKoreanFont().
    std::filesystem::path fontFile;

    /// The size from the settings "WindowWidth" and "WindowHeight" (720 x 1280 when absent or not above 0)
    /// and the font from "UiFontFile" or the machine's font folders.
    static WindowSettings FromSettings(const Settings& settings);
};

/// A picture of the drawn frame, 32-bit ARGB rows from the top.
struct Snapshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    /// The colour at a pixel (x from the left, y from the top); transparent black outside.
    Color at(int x, int y) const;
    /// Writes a PNG file; false (nothing written) when the picture is empty or the file cannot be written.
    bool savePng(const std::filesystem::path& file) const;
};

/// The window of one world: `world.system<GameWindow>().open(settings)`. Until it is open (or when opening
/// failed) it does nothing and the game runs headless.
///
/// While open: the device screen takes the window's drawable size (and follows resizes; the UI keeps its
/// design height, so a resize changes the UI's width); the label layout measures with the window's font.
/// At the start of each frame, before the input layer, SDL's events are read: the left mouse button is
/// pointer 0 (press, move, release; positions in device pixels, origin bottom-left), the wheel scrolls at
/// the mouse, Escape and the back button are the back key, typed characters (UTF-8), the input method's
/// text being composed and the editing keys (backspace, delete, the arrows left and right, home, end,
/// enter) go to the focused text field, which takes them in its Update (`ui::InputField`), and closing the
/// window asks the world to quit
/// (its normal quit path: OnApplicationQuit, preferences saved). Each frame's draw clears to the main
/// camera's background, draws the world through it, then the widgets over it, and shows the frame.
class GameWindow : public WorldSystem {
public:
    explicit GameWindow(World& world);
    ~GameWindow() override;

    /// Reads SDL's events before the input layer takes its queue.
    int priority() const override { return -2000; }
    void onInput() override;
    void onDraw() override;

    /// Opens the window or the off-screen picture. False, with one error line naming the cause (no display,
    /// no renderer, no Korean font), when it cannot: the game then goes on headless.
    bool open(const WindowSettings& settings);
    /// True while a window or off-screen picture is open.
    bool isOpen() const { return renderer_ != nullptr; }
    bool offscreen() const { return offscreen_; }
    /// Closes the window; the world goes on headless.
    void close();

    /// Windowed: waits out the rest of the frame at the options' frame limit (the device's target frame
    /// rate), or leaves the pace to vsync when there is none. Call once after each frame.
    void paceFrame();

    /// The last drawn frame, read back from the renderer (empty when not open).
    Snapshot snapshot() const;

    /// Feeds one SDL event to the world as the window would (tests inject through SDL's queue instead).
    void handleEvent(const SDL_Event& event);

private:
    /// A window point (SDL coordinates, origin top-left) in device pixels, origin bottom-left.
    Vector2 toDevice(int x, int y) const;
    /// Frees the window, renderer and painters (the UI system's metric is left as it is).
    void release();
    /// Matches the device screen to the drawable size after a resize.
    void syncScreenSize();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool offscreen_ = false;
    bool videoInit_ = false;
    bool mouseDown_ = false;
    bool vsync_ = true;
    std::uint64_t lastFrame_ = 0;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<WidgetPainter> widgets_;
    std::unique_ptr<WorldPainter> worldPainter_;
};

}  // namespace engine::render
