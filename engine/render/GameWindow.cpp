/*
 * Connects SDL to the world: it owns the renderer with its window or memory surface, feeds SDL's
 * events to the input system and has the painters draw each frame. open() builds everything in
 * order of dependence and release() takes it down in reverse, also when opening stops half way.
 * Within a frame, onInput() empties SDL's queue, onDraw() draws and presents, and paceFrame() then
 * waits if a frame rate is set. The renderer pointer is the sign of being open, while the window
 * pointer is set only for a real window, so the off-screen picture skips events and pacing. The
 * device's screen size links both directions, scaling the drawing as well as the pointer
 * positions.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/TtfText.h"
#include "engine/render/WidgetPainter.h"
#include "engine/render/WorldPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

WindowSettings WindowSettings::FromSettings(const Settings& settings)
{
    WindowSettings s;
    const int w = settings.getInt("WindowWidth", s.width);
    const int h = settings.getInt("WindowHeight", s.height);
    // The two sizes are taken together or not at all: a width of 1080 with a height of 0 leaves
    // 720 x 1280, while a width of 1080 with no height set gives 1080 x 1280.
    if (w > 0 && h > 0) {
        s.width = w;
        s.height = h;
    }
    s.fontFile = findKoreanFont(settings);
    return s;
}

Color Snapshot::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::clear();
    }
    // Rows follow each other without padding, so the index is y * width + x. Each value holds
    // alpha in its top byte, then red, green and blue: 0xFF204060 is opaque with red 0x20, green
    // 0x40 and blue 0x60.
    const std::uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return Color::FromBytes(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                            static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24));
}

bool Snapshot::savePng(const std::filesystem::path& file) const
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    // The surface only borrows the pixels, so `argb` must outlive it and SDL_FreeSurface() leaves
    // them alone. SDL wants a non-const pointer, hence the cast, though saving only reads. The row
    // length is width * 4 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

GameWindow::GameWindow(World& world) : WorldSystem(world) {}

GameWindow::~GameWindow()
{
    // The world is taking its areas down: the UI system keeps the font metric, which owns its font.
    release();
}

bool GameWindow::open(const WindowSettings& settings)
{
    // Opening again starts from a closed state, so no earlier renderer or window is leaked.
    close();
    Log& log = world().log();
    const int w = std::max(1, settings.width);
    const int h = std::max(1, settings.height);
    offscreen_ = settings.offscreen;
    // The font is checked before any SDL object exists, so this return has nothing to free.
    if (settings.fontFile.empty()) {
        log.error("window: no Korean font found (install fonts-nanum, or set UiFontFile), running headless");
        return false;
    }
    if (offscreen_) {
        // The software renderer draws into this surface without owning it, so the surface is kept
        // in a member and freed separately, after the renderer.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ == nullptr) {
            log.error(std::string("window: the software renderer did not start, running headless (") + SDL_GetError() + ")");
            release();
            return false;
        }
    } else {
        // SDL falls back to an invisible driver where no display exists: without a chosen driver only the
        // desktop ones count.
        const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
        if (chosen == nullptr || *chosen == '\0') {
            std::string drivers;
            if (const char* x = SDL_getenv("DISPLAY"); x != nullptr && *x != '\0') {
                drivers = "x11";
            }
            if (const char* wl = SDL_getenv("WAYLAND_DISPLAY"); wl != nullptr && *wl != '\0') {
                drivers += drivers.empty() ? "wayland" : ",wayland";
            }
            if (drivers.empty()) {
                log.error("window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), running headless");
                return false;
            }
            // SDL tries the listed drivers in order: with both variables set the hint is
            // "x11,wayland", so Wayland is tried only if X11 fails.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log.error(std::string("window: no display, running headless (") + SDL_GetError() + ")");
            return false;
        }
        // Remembered so that release() balances this one successful init with exactly one quit.
        videoInit_ = true;
        window_ = SDL_CreateWindow(world().device().productName().c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ != nullptr) {
            // A renderer synchronised to the display is tried first; the software one is the
            // fallback where that cannot be created.
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
            if (renderer_ == nullptr) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        if (renderer_ == nullptr) {
            log.error(std::string("window: no window could be opened, running headless (") + SDL_GetError() + ")");
            release();
            return false;
        }
        // Typed characters arrive as text events (composed by the system's input method where there is one).
        SDL_StartTextInput();
    }
    text_ = std::make_unique<TextPainter>(renderer_, settings.fontFile);
    if (!text_->ok()) {
        log.error("window: the font " + settings.fontFile.string() + " could not be read (" + SDL_GetError() +
                  "), running headless");
        release();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The widget painter receives a raw pointer to the text painter, so `text_` must exist before
    // it and be destroyed after it.
    widgets_ = std::make_unique<WidgetPainter>(renderer_, world().resources().assetsFolder(), text_.get(), log);
    worldPainter_ = std::make_unique<WorldPainter>();
    // The UI's metric is replaced only here, after every step that can fail, so a failed open()
    // has no metric to put back.
    world().system<ui::UiSystem>().setFontMetric(text_->metric());
    // Atlas pictures are decoded when a sprite of theirs is first drawn: the first screen shows few.
    syncScreenSize();
    return true;
}

// Unlike release(), this also gives the UI system a plain FontMetric, so that layout stops
// measuring with the closed window's font. When nothing was open the metric is left alone, which
// matters because open() calls this first every time.
void GameWindow::close()
{
    const bool wasOpen = renderer_ != nullptr;
    release();
    if (wasOpen) {
        if (auto* ui = world().findSystem<ui::UiSystem>()) {
            ui->setFontMetric(std::make_shared<ui::FontMetric>());
        }
    }
}

// The order matters. The painters were built on the renderer and go before it, with the widget
// painter ahead of the text painter it points to. The renderer goes before the surface or window
// it draws into, and the video subsystem goes last. Each step checks and then clears its handle,
// so this can run twice or after an open() that stopped half way.
void GameWindow::release()
{
    widgets_.reset();
    worldPainter_.reset();
    text_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
    }
    // The release event of a button still held will not arrive through this window, so the next
    // press must count as a new one.
    mouseDown_ = false;
}

void GameWindow::syncScreenSize()
{
    int w = 0;
    int h = 0;
    // An output without area leaves the last good size in place, so the device screen never
    // becomes 0 wide or high from here.
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return;
    }
    world().device().setScreenSize(w, h);
}

// Window points and device pixels differ on high-density displays or when the game asks for its
// own resolution, so both axes are scaled. The half adds the centre of the point, and y is turned
// over. With a 360 x 640 window and a 720 x 1280 screen, the top-left point (0, 0) becomes (1,
// 1279) and (0, 639) becomes (1, 1).
Vector2 GameWindow::toDevice(int x, int y) const
{
    const Device& device = world().device();
    int ww = device.screenWidth();
    int wh = device.screenHeight();
    if (window_ != nullptr) {
        // Without a window the defaults above stay, which makes both scales 1.
        SDL_GetWindowSize(window_, &ww, &wh);
    }
    const float sx = static_cast<float>(device.screenWidth()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(device.screenHeight()) / static_cast<float>(std::max(1, wh));
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(wh - y) - 0.5f) * sy};
}

namespace {

/// The text field's editing key of a keyboard key; None for the others.
TextInputEvent::Key EditKeyOf(SDL_Keycode key)
{
    using K = TextInputEvent::Key;
    switch (key) {
    case SDLK_BACKSPACE:
        return K::Backspace;
    case SDLK_DELETE:
        return K::Delete;
    case SDLK_LEFT:
        return K::Left;
    case SDLK_RIGHT:
        return K::Right;
    case SDLK_HOME:
        return K::Home;
    case SDLK_END:
        return K::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return K::Enter;
    default:
        return K::None;
    }
}

}  // namespace

void GameWindow::handleEvent(const SDL_Event& event)
{
    InputSystem& input = world().system<InputSystem>();
    switch (event.type) {
    case SDL_QUIT:
        world().quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            syncScreenSize();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // `mouseDown_` pairs presses with releases: a second press without a release is dropped,
        // and so is a release whose press was not seen here.
        if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            input.injectPointerDown(0, toDevice(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            input.injectPointerUp(0, toDevice(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        input.injectPointerMove(0, toDevice(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        // The position comes from SDL's current mouse state, in the same window coordinates as the
        // button events.
        SDL_GetMouseState(&x, &y);
        // SDL marks the direction as flipped when the system reverses scrolling; the sign change
        // gives the game the same direction in both cases.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.injectScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip}, toDevice(x, y));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode key = event.key.keysym.sym;
        // The back key reacts to the first press only. A repeated Escape falls through to the
        // branch below, where EditKeyOf() returns None and nothing is sent.
        if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && event.key.repeat == 0) {
            if (event.type == SDL_KEYDOWN) {
                input.injectBackKeyDown();
            } else {
                input.injectBackKeyUp();
            }
        } else if (event.type == SDL_KEYDOWN) {
            // Editing keys repeat while held, as in any text box.
            if (const TextInputEvent::Key edit = EditKeyOf(key); edit != TextInputEvent::Key::None) {
                input.injectTextKey(edit);
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        input.injectText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        input.injectComposition(event.edit.text);
        break;
    default:
        break;
    }
}

void GameWindow::onInput()
{
    // Off screen there is no window, and SDL's queue is left unread.
    if (window_ == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
}

void GameWindow::onDraw()
{
    if (renderer_ == nullptr) {
        return;
    }
    const Device& device = world().device();
    const int w = std::max(1, device.screenWidth());
    const int h = std::max(1, device.screenHeight());
    // The game may ask for a lower resolution than the window's: the device screen is drawn scaled up.
    int ow = w;
    int oh = h;
    // If this call fails, the sizes stay equal to the device screen and the scale is 1. A 720 x
    // 1280 device screen on a 1440 x 2560 output is drawn at scale 2, so the painters can work in
    // device pixels throughout.
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_RenderSetScale(renderer_, static_cast<float>(ow) / static_cast<float>(w),
                       static_cast<float>(oh) / static_cast<float>(h));
    worldPainter_->draw(world(), renderer_, w, h);
    // The order of the calls is the stacking order: the world, then its sprites, then the widgets
    // on top.
    worldPainter_->drawSprites(world(), renderer_, h, *widgets_);
    if (auto* ui = world().findSystem<ui::UiSystem>()) {
        widgets_->draw(*ui, h);
    }
    if (offscreen_) {
        // SDL batches drawing commands; flushing carries them out on the surface, as there is no
        // window to present to.
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

void GameWindow::paceFrame()
{
    if (window_ == nullptr) {
        return;
    }
    const int fps = world().device().targetFrameRate();
    const bool vsync = fps <= 0;
    // The renderer is told only when the mode changes, not on each frame.
    if (vsync != vsync_) {
        SDL_RenderSetVSync(renderer_, vsync ? 1 : 0);
        vsync_ = vsync;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // A `lastFrame_` of 0 means that no frame has been paced yet, so there is no start to measure
    // from and the first call only records the time.
    if (!vsync && lastFrame_ != 0) {
        // The frame length is in counter ticks: at 60 frames per second and a counter of
        // 1,000,000,000 ticks per second it is 16,666,666.
        const Uint64 frame = SDL_GetPerformanceFrequency() / static_cast<Uint64>(fps);
        const Uint64 due = lastFrame_ + frame;
        if (now < due) {
            // The division rounds down to whole milliseconds, so 16.6 ms left becomes a delay of
            // 16. The next frame is still measured from the due time, which keeps such small
            // errors from adding up.
            SDL_Delay(static_cast<Uint32>((due - now) * 1000 / SDL_GetPerformanceFrequency()));
        }
        // A late frame does not make the next ones short.
        lastFrame_ = std::max(due, SDL_GetPerformanceCounter() - frame);
        return;
    }
    // Recorded under vsync too, so that a frame limit set later starts from a recent time.
    lastFrame_ = now;
}

Snapshot GameWindow::snapshot() const
{
    Snapshot shot;
    if (renderer_ == nullptr) {
        return shot;
    }
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return shot;
    }
    shot.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The row length passed is w * 4 bytes, matching the unpadded vector. Width and height are set
    // only after the read succeeds, so a failed one returns an empty picture that savePng()
    // refuses.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.argb.data(), w * 4) != 0) {
        shot.argb.clear();
        return shot;
    }
    shot.width = w;
    shot.height = h;
    return shot;
}

}  // namespace engine::render
