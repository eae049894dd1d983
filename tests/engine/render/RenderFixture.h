#pragma once
// A world with one UI root (design height 1280) drawn off screen at 720 x 1280, so one UI unit is one
// pixel and root (0, 0) is pixel (360, 640). Its assets folder is a temporary one holding the atlas
// "Test" with the sprite "Red", whose picture is a solid red PNG.

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "engine/render/GameWindow.h"
#include "engine/render/TtfText.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::render::testing {

class RenderFixture : public ui::testing::UiFixture {
protected:
    static constexpr int Width = 720;
    static constexpr int Height = 1280;

    RenderFixture()
    {
        std::filesystem::create_directories(assets_.path() / "ui" / "Test");
        std::ofstream(assets_.path() / "ui" / "atlases.json")
            << R"({"atlases": [{"name": "Test", "sprites": {"Red": {"size": [16, 16]}}}]})";
        SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
        IMG_SavePNG(red, (assets_.path() / "ui" / "Test" / "Red.png").string().c_str());
        SDL_FreeSurface(red);
        world().resources().setAssetsFolder(assets_.path());
    }

    /// The settings of an off-screen picture of the fixture's size with the machine's Korean font.
    WindowSettings offscreenSettings()
    {
        WindowSettings s;
        s.offscreen = true;
        s.width = Width;
        s.height = Height;
        s.fontFile = findKoreanFont(world().settings());
        return s;
    }
    GameWindow& window() { return world().system<GameWindow>(); }
    bool openOffscreen() { return window().open(offscreenSettings()); }

    /// Runs one frame and reads the picture back.
    Snapshot drawFrame()
    {
        stepFrames(1);
        return window().snapshot();
    }
    /// Root-space point to the pixel it is drawn at (x from the left, y from the top).
    static int px(float rootX) { return static_cast<int>(std::lround(rootX + Width / 2.0f)); }
    static int py(float rootY) { return static_cast<int>(std::lround(Height / 2.0f - rootY)); }

    engine::testing::TempFolder assets_;
};

/// True when every component is within `tolerance` (0..1).
inline bool closeTo(Color a, Color b, float tolerance = 4.0f / 255.0f)
{
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

inline bool isBackground(Color c)
{
    return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f;
}

}  // namespace engine::render::testing
