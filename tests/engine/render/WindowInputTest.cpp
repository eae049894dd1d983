// The window under SDL's dummy video driver: events pushed into SDL's queue reach the world as pointer,
// scroll, back key, typed text and quit; a resize keeps the UI's design height.

#include <SDL.h>

#include "RenderFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace engine::render::testing {
namespace {

// Pushes SDL events into the queue of a window opened under the dummy video driver and checks what
// the world makes of them. SetUp opens the window at the fixture's size, so px and py also give
// window points. The push helpers just queue an event; it takes effect when stepFrames runs, in
// the order pushed. Several tests rely on that order to put keys between pieces of text within one
// frame.
class WindowInputTest : public RenderFixture {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test goes on with a window
    // that did not open.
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
        // Zeroed, so the fields not set below have defined values; SDL_PushEvent copies the event,
        // so the local may go out of scope.
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void pushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    static void pushText(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL2's array holds 32 bytes with the terminator, and longer text is cut. A Hangul
        // syllable takes 3 bytes in UTF-8, so at most ten fit.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
    static void pushComposition(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
        SDL_PushEvent(&e);
    }
    /// A click at a window point: press in one frame, release in the next.
    void click(int x, int y)
    {
        pushButton(SDL_MOUSEBUTTONDOWN, x, y);
        stepFrames(1);
        pushButton(SDL_MOUSEBUTTONUP, x, y);
        stepFrames(1);
    }
    /// A text field with its label at a root point, 400 x 64.
    ui::InputField& addField(const std::string& name, Vector2 at)
    {
        ui::Sprite& frame = add<ui::Sprite>(name, nullptr, at, {400, 64});
        frame.setTouchable(true);
        auto& field = frame.gameObject().addComponent<ui::InputField>();
        field.setLabel(&add<ui::Label>("Text", &frame.gameObject(), {0, 0}, {380, 40}));
        return field;
    }
};

TEST_F(WindowInputTest, TypedTextAndEditingKeysReachOnlyTheFocusedField)
{
    ui::InputField& name = addField("Name", {0, 200});
    ui::InputField& other = addField("Other", {0, -200});
    name.characterLimit = 6;
    std::vector<std::string> submitted;
    name.onSubmit.push_back([&] { submitted.push_back(name.value()); });
    stepFrames(1);

    pushText("lost");  // no field is focused yet
    stepFrames(1);
    click(px(0), py(200));
    ASSERT_TRUE(name.isSelected());
    EXPECT_EQ(name.value(), "");

    // Traced through the frame: 안녕ab, then 안녕 after two deletions, 안x녕 with the caret one to the
    // left, and after End just yz1 still fits.
    pushText("안녕");
    pushText("ab");
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, 1);  // held: each repeat deletes one more
    pushKey(SDL_KEYUP, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    pushText("x");
    pushKey(SDL_KEYDOWN, SDLK_END);
    pushText("yz12345");  // cut at the limit of six code points
    pushKey(SDL_KEYDOWN, SDLK_a);  // a key that only types: its text comes as a text event
    stepFrames(1);
    EXPECT_EQ(name.value(), "안x녕yz1");
    EXPECT_EQ(name.label()->text(), "안x녕yz1");
    EXPECT_TRUE(submitted.empty());

    // Home and Delete remove the first syllable. Submitting keeps the text, so Return and the
    // keypad's Enter record the same value.
    pushKey(SDL_KEYDOWN, SDLK_HOME);
    pushKey(SDL_KEYDOWN, SDLK_DELETE);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    stepFrames(1);
    pushKey(SDL_KEYDOWN, SDLK_KP_ENTER);
    stepFrames(1);
    EXPECT_EQ(submitted, (std::vector<std::string>{"x녕yz1", "x녕yz1"}));
    EXPECT_EQ(other.value(), "");

    // Clicking the other field moves the focus; clicking beside both leaves none.
    click(px(0), py(-200));
    pushText("b");
    stepFrames(1);
    // The fields span y 168 to 232 and -232 to -168, so a click at y = 500 hits neither.
    click(px(300), py(500));
    pushText("c");
    stepFrames(1);
    EXPECT_EQ(other.value(), "b");
    EXPECT_EQ(name.value(), "x녕yz1");
}

TEST_F(WindowInputTest, TheInputMethodsCompositionShowsAtTheCaretUntilItIsTyped)
{
    ui::InputField& name = addField("Name", {0, 0});
    stepFrames(1);
    click(px(0), py(0));
    pushText("ab");
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    pushComposition("하");
    stepFrames(1);
    EXPECT_EQ(name.value(), "ab");
    EXPECT_EQ(name.label()->text(), "a하b");

    // While composing, the editing keys are the input method's.
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    // The caret stands after a, so a Backspace that reached the field would have left just b.
    pushComposition("한");
    stepFrames(1);
    EXPECT_EQ(name.value(), "ab");
    EXPECT_EQ(name.label()->text(), "a한b");

    // The empty composition has to come first: with one still open, the Backspace would not edit
    // and 한 would stay in the value.
    pushComposition("");
    pushText("한");
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);  // no composition any more: this one edits
    stepFrames(1);
    EXPECT_EQ(name.value(), "ab");
    pushText("글");
    stepFrames(1);
    EXPECT_EQ(name.value(), "a글b");
    EXPECT_EQ(name.label()->text(), "a글b");

    // Leaving the field drops what was being composed.
    pushComposition("ㅎ");
    stepFrames(1);
    click(px(300), py(500));
    EXPECT_EQ(name.composition(), "");
    EXPECT_EQ(name.label()->text(), "a글b");
}

TEST_F(WindowInputTest, TextAfterASubmitThatMovesTheFocusGoesToTheNextFieldAndEscapeStaysTheBackKey)
{
    ui::InputField& chat = addField("Chat", {0, 0});
    ui::InputField& next = addField("Next", {0, -200});
    int submits = 0;
    // Runs between Return and the text queued behind it. A submit does not clear the field by
    // itself, so the callback does.
    chat.onSubmit.push_back([&] {
        ++submits;
        chat.setValue("");
        ui().setSelectedObject(&next.gameObject());
    });
    stepFrames(1);
    click(px(0), py(0));
    pushText("hi");
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushText("more");
    stepFrames(1);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(chat.value(), "");
    EXPECT_FALSE(chat.isSelected());
    EXPECT_EQ(next.value(), "more") << "taken once, by the field focused when it comes";

    // Gives the focus back to the chat field, so that Escape is pressed while a field is selected.
    click(px(0), py(0));
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    stepFrames(1);
    EXPECT_TRUE(world().system<InputSystem>().backKeyWentDown());
    EXPECT_EQ(chat.value(), "");
}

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

    // The button spans x 20 to 180 and y -232 to -168, so this point is inside but off centre.
    // Press and release get a frame each, which lets the held state be checked in between.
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
    // SDL fills both the whole and the precise field, so the test's event does the same.
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.0f;
    SDL_PushEvent(&wheel);
    stepFrames(1);
    EXPECT_FLOAT_EQ(input.scrollDelta().y, 2.0f);

    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        pushKey(SDL_KEYDOWN, key);
        stepFrames(1);
        EXPECT_TRUE(input.backKeyWentDown()) << key;
        // Released before the next key is tried, so the second press is a new one and not a key
        // still held.
        pushKey(SDL_KEYUP, key);
        stepFrames(1);
        EXPECT_FALSE(input.backKeyHeld()) << key;
    }
    pushKey(SDL_KEYDOWN, SDLK_a);
    stepFrames(1);
    EXPECT_FALSE(input.backKeyWentDown());

    // Leaves an unsaved change, so that isDirty being false after the quit shows a save.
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
    // No SDL handle is at hand here, and SDL's ids go up with each window the process opens, so
    // they are tried in turn until one is alive.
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
    // The width follows the window's shape: 1280 * 900 / 1000 = 1152 units.
    EXPECT_FLOAT_EQ(space.activeWidth(), 1280.0f * 900.0f / 1000.0f);
}

}  // namespace
}  // namespace engine::render::testing
