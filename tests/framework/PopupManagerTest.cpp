/*
 * Checks how a shared popup, a stack of back-key actions and a touch blocker cooperate. Opening a
 * window pushes its close action, a back press runs the newest action, and the window's own close
 * is expected to remove that entry again. With an empty stack, a back press opens the popup with a
 * question about quitting. Taps go through the UI helper and back presses through the input
 * system, so the tests cover the same paths as real input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTesting.h"
#include "engine/ui/Widget.h"
#include "framework/BackKeyManager.h"
#include "framework/DontTouch.h"
#include "framework/PopupManager.h"

namespace {

using PopupType = PopupManager::PopupType;

// Another window following the back-key contract; its close can be made to forget the pop.
class Window : public engine::Component {
public:
    // An action is built from object and method both here and in Close. The removal works because
    // two actions built from the same pair compare equal.
    void Open() { BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &Window::Close)); }
    void Close()
    {
        // Counted before the pops test, so a window that keeps its entry still reports how often
        // it was asked to close.
        ++closes;
        if (pops) {
            BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &Window::Close));
        }
    }
    int closes = 0;
    bool pops = true;
};

class PopupManagerTest : public engine::testing::WorldTest {
protected:
    // The second scene is empty, so whatever is found after loading it has survived the load or
    // was made afterwards.
    PopupManagerTest() : ui(world()) { world().registerScene("Next", [](engine::Scene&) {}); }

    PopupManager& popup() { return *PopupManager::Instance(); }
    BackKeyManager& backKey() { return *BackKeyManager::Instance(); }
    // Injection just queues the press; the step that follows lets the manager see it. The manager
    // must already exist by then, which is why some tests call backKey() first.
    void pressBack()
    {
        world().system<engine::InputSystem>().injectBackKeyPress();
        stepFrames(1);
    }
    Window& openWindow(const char* name)
    {
        Window& w = world().createObject(name).addComponent<Window>();
        w.Open();
        return w;
    }

    engine::ui::UiTesting ui;
    std::vector<std::string> calls;
};

TEST_F(PopupManagerTest, MadeOnceHiddenAtTheSceneRootAndKeptAcrossLoads)
{
    PopupManager* first = PopupManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), nullptr);

    world().loadScene("Next");

    EXPECT_EQ(PopupManager::Instance(), first);
    EXPECT_EQ(world().findObjectsOfType<PopupManager>(true).size(), 1u);
}

// The close button runs the cancel callback although this layout hides the cancel button. The
// empty action list afterwards shows that closing by tap also removes the back-key entry.
TEST_F(PopupManagerTest, OneButtonLayoutCentresOkAndHidesCancel)
{
    popup().Open_Popup(PopupType::a02_OneButton, "msg", nullptr, [this] { calls.push_back("cancel"); });

    EXPECT_TRUE(popup().gameObject().activeSelf());
    EXPECT_EQ(popup().transform().localPosition(), engine::Vector3(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(popup().label_msg->text(), "msg");
    EXPECT_EQ(popup().btn_ok->transform().localPosition(), engine::Vector3(0.0f, -172.0f, 0.0f));
    EXPECT_FALSE(popup().btn_no->gameObject().activeSelf());

    ASSERT_TRUE(ui.tap("PopupManager/Button_Close"));
    EXPECT_EQ(calls, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(popup().gameObject().activeSelf());
    EXPECT_TRUE(backKey().list_action.empty());
}

// The callback records whether the popup is still active, which turns the order of callback and
// close into a comparable string. With two buttons they stand 90 units either side of the centre.
TEST_F(PopupManagerTest, TwoButtonLayoutRunsTheCallbackBeforeClosing)
{
    popup().Open_Popup(
        PopupType::a01_TwoButton, "msg",
        [this] { calls.push_back(popup().gameObject().activeSelf() ? "ok while open" : "ok after close"); },
        [this] { calls.push_back("cancel"); });
    EXPECT_EQ(popup().btn_ok->transform().localPosition(), engine::Vector3(-90.0f, -172.0f, 0.0f));
    EXPECT_TRUE(popup().btn_no->gameObject().activeSelf());
    EXPECT_EQ(popup().btn_no->transform().localPosition(), engine::Vector3(90.0f, -172.0f, 0.0f));

    ASSERT_TRUE(ui.tap("PopupManager/Button_OK"));
    EXPECT_EQ(calls, std::vector<std::string>{"ok while open"});
    EXPECT_FALSE(popup().gameObject().activeSelf());

    popup().Open_Popup(PopupType::a01_TwoButton, "again", nullptr, nullptr);
    ASSERT_TRUE(ui.tap("PopupManager/Button_No"));  // a null callback only closes
    EXPECT_FALSE(popup().gameObject().activeSelf());
    EXPECT_EQ(calls.size(), 1u);
}

// The popup is reopened without being closed. A second stack entry would outlast the single close
// and swallow a later back press, so the count must stay at one.
TEST_F(PopupManagerTest, ReopeningReplacesEverythingAndPushesOneEntry)
{
    popup().Open_Popup(PopupType::a01_TwoButton, "first", [this] { calls.push_back("first"); }, nullptr);
    popup().Open_Popup(PopupType::a02_OneButton, "second", [this] { calls.push_back("second"); }, nullptr);

    EXPECT_EQ(backKey().list_action.size(), 1u);
    EXPECT_EQ(popup().label_msg->text(), "second");
    EXPECT_FALSE(popup().btn_no->gameObject().activeSelf());
    ASSERT_TRUE(ui.tap("PopupManager/Button_OK"));
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

// The stack is popup, then window. Closing the popup must remove its own entry from below, because
// dropping the top one would leave the window deaf to the back key.
TEST_F(PopupManagerTest, ClosingThePopupLeavesAWindowOpenedAboveIt)
{
    popup().Open_Popup(PopupType::a02_OneButton, "msg", nullptr, nullptr);
    Window& above = openWindow("Above");

    popup().Close_Popup();

    ASSERT_EQ(backKey().list_action.size(), 1u);
    pressBack();
    EXPECT_EQ(above.closes, 1);
    EXPECT_TRUE(backKey().list_action.empty());
}

// With pops off, the upper window keeps its entry, so both presses reach it and the lower one gets
// none. Removal is thus the duty of the action, not of the manager.
TEST_F(PopupManagerTest, BackKeyRunsTheNewestActionWithoutPoppingIt)
{
    Window& lower = openWindow("Lower");
    Window& upper = openWindow("Upper");
    upper.pops = false;

    pressBack();
    pressBack();

    EXPECT_EQ(upper.closes, 2);
    EXPECT_EQ(lower.closes, 0);
    EXPECT_EQ(backKey().list_action.size(), 2u);
}

TEST_F(PopupManagerTest, BackKeyWithAnEmptyStackAsksToQuitAndOkQuits)
{
    // Called for its side effect: it creates the manager, which nothing else in this test has done
    // before the press.
    backKey();
    pressBack();

    ASSERT_TRUE(popup().gameObject().activeSelf());
    EXPECT_EQ(popup().label_msg->text(), "게임을 종료하시겠습니까?");
    EXPECT_TRUE(popup().btn_no->gameObject().activeSelf());
    EXPECT_FALSE(world().quitRequested());

    ASSERT_TRUE(ui.tap("PopupManager/Button_OK"));
    EXPECT_TRUE(world().quitRequested());
}

// The quit question is an ordinary stack entry. After it opens, the stack is no longer empty, so a
// second press closes it instead of asking again or quitting.
TEST_F(PopupManagerTest, QuitQuestionClosesByCancelOrBySecondBackPress)
{
    backKey();
    pressBack();
    ASSERT_TRUE(ui.tap("PopupManager/Button_No"));
    EXPECT_FALSE(popup().gameObject().activeSelf());

    pressBack();
    ASSERT_TRUE(popup().gameObject().activeSelf());
    pressBack();
    EXPECT_FALSE(popup().gameObject().activeSelf());
    EXPECT_FALSE(world().quitRequested());
    EXPECT_TRUE(backKey().list_action.empty());
}

// The two locks are tested separately. The window opens while CantBack is set, so pushing is still
// allowed and just the press is ignored. One close after the lock is lifted shows that the earlier
// press was not saved up.
TEST_F(PopupManagerTest, BackKeyDoesNothingWhileBlockedOrCantBack)
{
    backKey();
    DontTouch::Instance()->Set(true);
    pressBack();
    EXPECT_FALSE(popup().gameObject().activeSelf());

    DontTouch::Instance()->Set(false);
    backKey().CantBack = true;
    Window& w = openWindow("Window");
    pressBack();
    EXPECT_EQ(w.closes, 0);

    backKey().CantBack = false;
    pressBack();
    EXPECT_EQ(w.closes, 1);
}

TEST_F(PopupManagerTest, BlockerIsMadeHiddenPerSceneAndSwallowsTouches)
{
    DontTouch* blocker = DontTouch::Instance();
    ASSERT_NE(blocker, nullptr);
    EXPECT_FALSE(blocker->IsActive());

    engine::SceneObject& target = world().createObject("Target");
    // The size gives the target an area that a tap can land on; the later successful click proves
    // that the blocker, not the layout, stopped the first.
    target.addComponent<engine::ui::Widget>().setDimensions(200.0f, 200.0f);
    auto& press = target.addComponent<engine::ui::Button>();
    int clicks = 0;
    press.addOnClick([&clicks] { ++clicks; });
    blocker->Set(true);
    EXPECT_TRUE(blocker->IsActive());
    ui.tap("Target");
    EXPECT_EQ(clicks, 0);
    blocker->Set(false);
    ui.tap("Target");
    EXPECT_EQ(clicks, 1);

    world().loadScene("Next");
    stepFrames(1);
    // The blocker belongs to its scene, unlike the popup, so this access makes a new hidden one.
    // The count of one confirms that the old blocker has gone.
    DontTouch* next = DontTouch::Instance();
    EXPECT_NE(next, nullptr);
    EXPECT_FALSE(next->IsActive());
    EXPECT_EQ(world().findObjectsOfType<DontTouch>(true).size(), 1u);
}

}  // namespace
