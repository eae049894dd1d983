/*
 * Checks what the power-saving cover changes when it opens and what it puts back when it closes.
 * The fixture builds a small scene of options, HUD, cover and map; the tests drive it through Set,
 * Close or an injected back-key press, then read the device, the scenery, the sound flag and the
 * back-key stack. The cover starts inactive, so Set has to come before a test reads the labels or
 * the last resolution request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Label.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/MapInfoBase.h"
#include "framework/OptionManagerBase.h"
#include "framework/PowerSaving.h"
#include "framework/VoUtil.h"

namespace {

class TestHud : public InGameUIMgrBase {};
class TestOptions : public OptionManagerBase {};

class TestMap : public MapInfoBase {
public:
    void ToggleObject(bool bVisible) override
    {
        for (const auto& object : scenery) {
            // An entry may refer to nothing, and skipping it keeps the loop from dereferencing an
            // empty reference.
            if (object) {
                object->setActive(bVisible);
            }
        }
    }
    std::vector<engine::Ref<engine::SceneObject>> scenery;
};

// A window that follows the back-key contract.
class Window : public engine::Component {
public:
    // Close rebuilds this action from the same object and method, so removal has to match on that
    // pair and not on the identity of the stored copy.
    void Open() { BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &Window::Close)); }
    void Close()
    {
        ++closes;
        BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &Window::Close));
    }
    int closes = 0;
};

class PowerSavingTest : public engine::testing::WorldTest {
protected:
    // These numbers feed the expectations below: 1080 x 2340 at resolution 0.5 gives the 540 x
    // 1170 seen after closing, and 9:05 on the wall clock gives a label with leading zeros.
    PowerSavingTest()
    {
        VoUtil::Width() = 1080;
        VoUtil::Height() = 2340;
        world().clock().setWallClock(engine::DateTime(2024, 3, 1, 9, 5, 0));

        options = &world().createObject("Options").addComponent<TestOptions>();
        options->m_Resolution = 0.5f;
        options->m_Framelimit = 45;

        hud = &world().createObject("HUD").addComponent<TestHud>();
        engine::SceneObject& effect = world().createObject("AutoSkillEffect", &hud->gameObject());
        hud->goAutoSkillEffect = engine::Ref<engine::SceneObject>(&effect);
        engine::SceneObject& cover = world().createObject("PowerSaving", &hud->gameObject());
        saving = &cover.addComponent<PowerSaving>();
        saving->labelTime = engine::Ref<engine::ui::Label>(
            &world().createObject("Time", &cover).addComponent<engine::ui::Label>());
        saving->labelStage = engine::Ref<engine::ui::Label>(
            &world().createObject("Stage", &cover).addComponent<engine::ui::Label>());
        cover.setActive(false);
        hud->m_cPowerSaving = engine::Ref<PowerSaving>(saving);

        map = &world().createObject("Map").addComponent<TestMap>();
        map->scenery.emplace_back(&world().createObject("Tree", &map->gameObject()));

        // The source belongs to the class, not to one cover, and the lambda reads road through
        // this at each call. A test can change road and see it at the next refresh, but the source
        // must not be called once the fixture is gone.
        PowerSaving::RoadPositionSource() = [this]() -> std::optional<RoadPosition> { return road; };
    }

    bool on() const { return saving->gameObject().activeSelf(); }
    // Needs at least one earlier request, since back() on an empty list is undefined.
    engine::ResolutionRequest lastResolution() { return world().device().resolutionRequests().back(); }
    void pressBack()
    {
        world().system<engine::InputSystem>().injectBackKeyPress();
        stepFrames(1);
    }

    TestOptions* options = nullptr;
    TestHud* hud = nullptr;
    PowerSaving* saving = nullptr;
    TestMap* map = nullptr;
    RoadPosition road{1, 2, 3};
};

TEST_F(PowerSavingTest, SetRendersSmallerAndSlowerWithoutSceneryOrSound)
{
    saving->Set();

    EXPECT_TRUE(on());
    // Three quarters of the base size: 1080 x 0.75 = 810 and 2340 x 0.75 = 1755, not the 540 x
    // 1170 that the option gives after closing.
    EXPECT_EQ(lastResolution().width, 810);
    EXPECT_EQ(lastResolution().height, 1755);
    EXPECT_TRUE(lastResolution().fullScreen);
    EXPECT_EQ(world().device().targetFrameRate(), 10);
    EXPECT_FALSE(map->scenery[0]->activeSelf());
    EXPECT_FALSE(options->m_Sound);
    EXPECT_FALSE(world().prefs().hasKey("Option_Sound"));  // in memory only
    EXPECT_FALSE(hud->goAutoSkillEffect->activeSelf());
    EXPECT_EQ(BackKeyManager::Instance()->list_action.size(), 1u);
}

TEST_F(PowerSavingTest, LabelsShowTheRoadPositionAndClockEverySecond)
{
    saving->Set();
    stepFrames(1);
    EXPECT_EQ(saving->labelStage->text(), "1반복 2챕터 3스테이지");
    EXPECT_EQ(saving->labelTime->text(), "09시 05분");

    // The label is refreshed by a repeating check, so the new stage shows after another second
    // without a second Set.
    road.Stage = 4;
    stepSeconds(1.0);
    EXPECT_EQ(saving->labelStage->text(), "1반복 2챕터 4스테이지");

    PowerSaving::RoadPositionSource() = nullptr;  // no account to read: the line stays
    stepSeconds(1.0);
    EXPECT_EQ(saving->labelStage->text(), "1반복 2챕터 4스테이지");
}

TEST_F(PowerSavingTest, BackKeyClosesWithTheOptionsResolutionAndFrameLimit)
{
    saving->Set();
    pressBack();

    EXPECT_FALSE(on());
    EXPECT_EQ(lastResolution().width, 540);
    EXPECT_EQ(lastResolution().height, 1170);
    EXPECT_EQ(world().device().targetFrameRate(), 45);
    EXPECT_TRUE(map->scenery[0]->activeSelf());
    EXPECT_TRUE(hud->goAutoSkillEffect->activeSelf());
    EXPECT_FALSE(saving->isInvoking("CheckCondtion"));
    EXPECT_TRUE(BackKeyManager::Instance()->list_action.empty());
}

TEST_F(PowerSavingTest, CloseRestoresTheSoundFlagFromThePreference)
{
    struct Case {
        bool stored;
        int value;
        bool sound;
    };
    // A missing preference counts as sound on. A stored value counts as on only when it is exactly
    // 1, so 2 gives off just like 0.
    const Case cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}, {true, 2, false}};
    for (const Case& c : cases) {
        // Preferences outlast one round of the loop; without this, a stored value would leak into
        // the next case.
        world().prefs().deleteAll();
        if (c.stored) {
            world().prefs().setInt("Option_Sound", c.value);
        }
        options->m_Sound = !c.sound;
        saving->Set();
        saving->Close();
        EXPECT_EQ(options->m_Sound, c.sound) << c.stored << " " << c.value;
    }
}

TEST_F(PowerSavingTest, AWindowOpenedAboveTakesTheBackKeyAndKeepsItsEntryOnClose)
{
    saving->Set();
    Window& above = world().createObject("Above").addComponent<Window>();
    above.Open();

    pressBack();
    EXPECT_EQ(above.closes, 1);
    EXPECT_TRUE(on());

    // Now the cover's entry lies beneath the window's. Closing the cover must take out its own
    // entry and leave the upper one, so the next press still reaches the window and closes goes
    // from 1 to 2.
    above.Open();
    saving->Close();
    ASSERT_EQ(BackKeyManager::Instance()->list_action.size(), 1u);
    pressBack();
    EXPECT_EQ(above.closes, 2);
}

}  // namespace
