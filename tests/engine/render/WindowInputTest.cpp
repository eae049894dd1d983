// The window under SDL's dummy video driver: events pushed into SDL's queue reach the world as pointer,
// scroll, back key and quit; a resize keeps the UI's design height.

#include <SDL.h>

#include "RenderFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace engine::render::testing {
namespace {

class WindowInputTest : public RenderFixture {
protected:
    void SetUp() override
    {
        WindowSettings s = offscreenSettings();
        s.offscreen = false;
        ASSERT_TRUE(window().open(s)) << "needs SDL_VIDEODRIVER=dummy";
        ASSERT_EQ(world().device().screenWidth(), Width);
    }

    /// Pushes a left-button event at a window point (SDL coordinates, origin top-left).
    static void pushButton(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void pushKey(Uint32 type, SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowInputTest, AMouseClickReachesTheButtonUnderIt)
{
    ui::Sprite& ok = add<ui::Sprite>("OK", nullptr, {100, -200}, {160, 64});
    ok.setSpriteName("Popup_Button_OK");
    int clicks = 0;
    ok.gameObject().addComponent<ui::Button>().addOnClick([&clicks] { ++clicks; });
    stepFrames(1);

    // A click beside the button does nothing.
    pushButton(SDL_MOUSEBUTTONDOWN, px(300), py(-200));
    stepFrames(1);
    pushButton(SDL_MOUSEBUTTONUP, px(300), py(-200));
    stepFrames(1);
    EXPECT_EQ(clicks, 0);

    pushButton(SDL_MOUSEBUTTONDOWN, px(60), py(-190));
    stepFrames(1);
    EXPECT_TRUE(world().system<InputSystem>().pointerHeld(0)) << "the mouse is the first pointer";
    pushButton(SDL_MOUSEBUTTONUP, px(60), py(-190));
    stepFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, WheelEscapeAndBackButtonAndClosingTheWindowReachTheWorld)
{
    InputSystem& input = world().system<InputSystem>();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    SDL_PushEvent(&wheel);
    stepFrames(1);
    EXPECT_FLOAT_EQ(input.scrollDelta().y, 2.0f);

    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        pushKey(SDL_KEYDOWN, key);
        stepFrames(1);
        EXPECT_TRUE(input.backKeyWentDown()) << key;
        pushKey(SDL_KEYUP, key);
        stepFrames(1);
        EXPECT_FALSE(input.backKeyHeld()) << key;
    }
    pushKey(SDL_KEYDOWN, SDLK_a);
    stepFrames(1);
    EXPECT_FALSE(input.backKeyWentDown());

    world().prefs().setInt("Option_Sound", 0);
    EXPECT_FALSE(world().quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    stepFrames(1);
    EXPECT_TRUE(world().quitRequested());
    EXPECT_FALSE(world().prefs().isDirty()) << "quitting saved the preferences";
}

TEST_F(WindowInputTest, AResizeChangesTheScreenAndTheUiKeepsItsDesignHeight)
{
    SDL_Window* w = nullptr;
    for (Uint32 id = 1; id < 1000 && w == nullptr; ++id) {
        w = SDL_GetWindowFromID(id);
    }
    ASSERT_NE(w, nullptr);
    SDL_SetWindowSize(w, 900, 1000);
    stepFrames(1);
    EXPECT_EQ(world().device().screenWidth(), 900);
    EXPECT_EQ(world().device().screenHeight(), 1000);
    const ui::RootSpace space = world().system<ui::UiSystem>().rootSpaceOf(root());
    EXPECT_FLOAT_EQ(space.activeHeight(), 1280.0f);
    EXPECT_FLOAT_EQ(space.activeWidth(), 1280.0f * 900.0f / 1000.0f);
}

}  // namespace
}  // namespace engine::render::testing
