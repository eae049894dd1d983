// The HUD's skill buttons: what they show of the main hero's cool-downs and what a tap does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/actions/ActionState.h"
#include "combat/actions/SkillPrefab.h"
#include "data/ePurpose.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTesting.h"

namespace {

/// A HUD that keeps its six buttons under a UI root and records the guide-quest steps.
class ButtonHud : public InGameUIMgrCombatBase {
public:
    // Kept in the order of the calls, one pair for each call, so a test can count the taps that
    // were reported.
    std::vector<std::pair<ePurpose, int>> quests;
    void Add_QuestCount(ePurpose purpose, int count) override { quests.emplace_back(purpose, count); }
};

// The buttons are driven in two ways: directly through Set_CoolTime, or by the hero, who reports
// his cool-down to them as physics steps run. Taps go through the UI by object path, so the names
// given in SetUp must match the ones Tap builds.
class SkillPrefabTest : public combattest::CombatTest {
protected:
    /// Hero 2 is the main hero with DipShot (cool-down 3 s) in place 1, auto-skill off; the HUD's six
    /// buttons stand in a row as the HUD makes them.
    void SetUp() override
    {
        companionSkill1 = "DipShot";
        LoadTables(combattest::SkillRow("DipShot", 0, 3, 0, 0, false, false));
        Account();
        Driver().m_eGameMode = eGameMode::TimeAttak;
        Driver().m_eBeforeGameMode = eGameMode::TimeAttak;
        engine::SceneObject& root = world().createObject("Root");
        root.addComponent<engine::ui::UiRoot>().setDesignHeight(1280);
        hud = &root.addComponent<ButtonHud>();
        for (int place = 1; place <= 6; ++place) {
            engine::SceneObject* object = world().instantiate(SkillPrefab::TemplatePath, &root);
            ASSERT_NE(object, nullptr);
            object->setName("Skill" + std::to_string(place));
            // Places are 120 apart, from x = -180 for place 1 to x = 420 for place 6, so a tap
            // aimed at one button does not land on its neighbour's centre.
            object->transform().setLocalPosition({-300.0f + 120.0f * static_cast<float>(place), -500.0f, 0.0f});
            SkillPrefab* button = object->getComponent<SkillPrefab>();
            button->Set(place);
            // Added in place order, because Button finds place n at index n - 1.
            hud->list_SkillPrefab.emplace_back(button);
        }
        hero = &Hero(2, true, false);
        Driver().mainHero[0] = hero;
        // The hero goes active only after the six buttons are in the list: his start, run by the
        // next frame, sets their icons.
        hero->gameObject().setActive(true);
        stepFrames(1);
        hero->GetAction()->CreateState(std::make_unique<ActionState>(eAction::DipShot, "", hero->GetAction()));
    }

    // Places count from 1; a 0 would become -1 and wrap to a huge index.
    SkillPrefab& Button(int place) { return *hud->list_SkillPrefab[static_cast<std::size_t>(place - 1)]; }
    std::string Label(int place) { return Button(place).label_cooltime->text(); }
    float Fill(int place) { return Button(place).sprite_cooltime->fillAmount(); }
    // A failed assertion here leaves only this helper, and the calling test goes on.
    void Tap(int place) { ASSERT_TRUE(ui.tap("Root/Skill" + std::to_string(place) + "/Sprite_Icon")); }
    bool Cast() const { return hero->GetAction()->IsState(eAction::DipShot); }

    engine::ui::UiTesting ui{world()};
    ButtonHud* hud = nullptr;
    PCActor* hero = nullptr;
};

TEST_F(SkillPrefabTest, TheLabelShowsWholeSecondsLeftAndEmptiesWhenReady)
{
    struct Case {
        float time;
        const char* text;
    };
    // The time is cut to whole seconds, not rounded: 2.9 shows 2. With 0.4 s left the label is 0
    // and not empty, so the button still counts as cooling down; zero and negative times empty it.
    for (const Case& c : {Case{2.9f, "2"}, Case{0.4f, "0"}, Case{0.0f, ""}, Case{-1.5f, ""}, Case{12.0f, "12"}}) {
        Button(2).Set_CoolTime(c.time, 0.25f);
        EXPECT_EQ(Label(2), c.text) << c.time;
    }
    EXPECT_FLOAT_EQ(Fill(2), 0.25f);
    // Setting the place again clears what the last report left: the label empties and the fill
    // goes from 0.25 back to full.
    Button(2).Set(2);
    EXPECT_EQ(Label(2), "");
    EXPECT_FLOAT_EQ(Fill(2), 1.0f);
}

TEST_F(SkillPrefabTest, TheHerosReportsReachPlaceOneOnlyAndIconsFollowTheHero)
{
    EXPECT_EQ(Button(1).sprite_icon->spriteName(), "DipShot") << "the hero's start sets the icons";
    for (int place = 2; place <= 6; ++place) {
        EXPECT_EQ(Button(place).sprite_icon->spriteName(), "") << place;
    }
    // Five steps of 0.02 s leave 2.9 s, which the label cuts to 2.
    stepPhysics(5);  // 0.1 s of 3
    EXPECT_EQ(Label(1), "2");
    EXPECT_NEAR(Fill(1), 1.0f - 0.1f / 3.0f, 1e-4f);
    for (int place = 2; place <= 6; ++place) {
        EXPECT_EQ(Label(place), "") << place;
        EXPECT_FLOAT_EQ(Fill(place), 1.0f) << place;
    }
    stepPhysics(130);  // 2.7 s: 0.3 s left
    EXPECT_EQ(Label(1), "0");
    // The total is now 150 steps, or 3 s. The fill ends at zero here, while a button without
    // reports keeps a full one, so the fill alone does not tell whether a button is ready.
    stepPhysics(15);
    EXPECT_EQ(Label(1), "");
    EXPECT_LE(Fill(1), 0.0f);
}

TEST_F(SkillPrefabTest, ATapCountsTheGuideStepAndCastsOnlyWhenTheLabelIsEmpty)
{
    Tap(1);
    EXPECT_FALSE(Cast()) << "before the first report the hero refuses";
    // 100 steps are 2 s, so 1 s of the cool-down is left at the next tap.
    stepPhysics(100);
    Tap(1);
    EXPECT_FALSE(Cast()) << "during the cool-down";
    for (int place = 4; place <= 6; ++place) {
        Tap(place);
    }
    // 160 steps in all make 3.2 s, just past the 3 s cool-down.
    stepPhysics(60);
    ASSERT_EQ(Label(1), "");
    EXPECT_FALSE(Cast()) << "auto-skill off: never by itself";
    for (int place = 4; place <= 6; ++place) {
        Tap(place);
        EXPECT_FALSE(Cast()) << place;
    }
    Tap(1);
    EXPECT_TRUE(Cast()) << "a ready tap casts with no monster near";
    // The nine are two early taps on place 1, three on places 4 to 6 during the cool-down, three
    // more after it and the last cast. Refused taps count for the quest as well.
    ASSERT_EQ(hud->quests.size(), 9u);
    for (const auto& [purpose, count] : hud->quests) {
        EXPECT_EQ(purpose, ePurpose::Tutorial17);
        EXPECT_EQ(count, 1);
    }
}

}  // namespace
