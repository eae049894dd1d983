/*
 * Exercises the VoUtil helpers that act on scene objects: cloning templates, switching lists of
 * tabs, testing a point against the main camera, laying out labels and widgets, and choosing
 * sprites. The fixture registers the template "Test/Card" when it is constructed, and the clone
 * tests then ask for it by path. Other tests build their objects directly in the world. Results
 * are read back from transforms, active flags, sprite names and the world's error lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Atlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "framework/VoUtil.h"

namespace {

// Marks a template's root so that the typed copy can be asked for.
class Card : public engine::Component {
public:
    // Returns a copy whose dynamic type is still Card, so a lookup by type on the cloned object
    // can find it.
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Card>(*this); }
};

// Records its enable and disable hooks in one shared list (which outlives the test's world).
class HookLog : public engine::Component {
public:
    explicit HookLog(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    // An entry is the object's name plus the new state, so one list shows the order of hooks
    // across several objects.
    void OnEnable() override { log_->push_back(gameObject().name() + " on"); }
    void OnDisable() override { log_->push_back(gameObject().name() + " off"); }

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

// Compares each axis by itself, so a failure names the axis. The tolerance absorbs the rounding
// that rotating and reparenting leave in floats.
void expectNear(engine::Vector3 actual, engine::Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class VoUtilObjectsTest : public engine::testing::WorldTest {
protected:
    VoUtilObjectsTest()
    {
        // The template's root carries its own placement, which a copy must not keep.
        world().resources().addTemplate("Test/Card", [](engine::SceneObject& root) {
            root.transform().setLocalPosition({5.0f, 6.0f, 7.0f});
            root.transform().setLocalScale({2.0f, 2.0f, 2.0f});
            // Unlike the position and scale above, this turn is expected to survive cloning, as a
            // world rotation.
            root.transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
            root.addComponent<Card>();
        });
    }

    // With ResizeFreely the width follows the text, so a test picks a width by the number of
    // letters: ten give 100, six give 60. The pivot is left at its default; a test that needs
    // another sets it afterwards.
    engine::ui::Label& freeLabel(const std::string& name, const std::string& text)
    {
        auto& label = world().createObject(name).addComponent<engine::ui::Label>();
        label.setOverflow(engine::ui::Overflow::ResizeFreely);
        label.setText(text);  // headless metric: 10 units per narrow character at size 20
        return label;
    }
};

TEST_F(VoUtilObjectsTest, CloneWithoutParentSitsAtSceneRootWithZeroPositionAndUnitScale)
{
    // With no parent, position or scale passed, the defaults have to replace the template's (5, 6,
    // 7) and its scale of 2.
    Card* card = VoUtil::Get_Clone<Card>("Test/Card");

    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->transform().parent(), nullptr);
    expectNear(card->transform().localPosition(), engine::Vector3::zero());
    expectNear(card->transform().localScale(), engine::Vector3::one());
}

TEST_F(VoUtilObjectsTest, CloneUnderRotatedParentKeepsTheTemplatesWorldRotation)
{
    // The parent is turned by 90 degrees about the same axis as the template's 30. A copy that
    // kept its local rotation would end at 120 in the world, so the expected 30 shows that the
    // world rotation is what is kept. Position and scale, by contrast, are taken as local values
    // and ignore the parent's offset of 10.
    engine::SceneObject& parent = world().createObject("Parent");
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    parent.transform().setEulerAngles({0.0f, 90.0f, 0.0f});

    engine::SceneObject* copy = VoUtil::Get_Clone("Test/Card", &parent.transform(), engine::Vector3(1.0f, 2.0f, 3.0f),
                                                  engine::Vector3(3.0f, 3.0f, 3.0f));

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &parent.transform());
    expectNear(copy->transform().eulerAngles(), {0.0f, 30.0f, 0.0f});
    expectNear(copy->transform().localPosition(), {1.0f, 2.0f, 3.0f});
    expectNear(copy->transform().localScale(), {3.0f, 3.0f, 3.0f});
}

TEST_F(VoUtilObjectsTest, MissingPathGivesNullAndOneErrorLine)
{
    // Counted before the call, so that a failed clone which left an object behind would show as a
    // higher count.
    const auto before = world().allObjects(true).size();

    EXPECT_EQ(VoUtil::Get_Clone<Card>("Test/Nothing"), nullptr);

    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(world().allObjects(true).size(), before);
}

TEST_F(VoUtilObjectsTest, TypedCloneWithoutThatComponentGivesNullAndKeepsTheCopy)
{
    // The failed component lookup does not undo the clone. A null result here therefore doesn't
    // mean that nothing was created: the copy stays in the world, and the caller has no pointer to
    // it.
    EXPECT_EQ(VoUtil::Get_Clone<engine::ui::Label>("Test/Card"), nullptr);
    EXPECT_EQ(world().findObjectsOfType<Card>().size(), 1u);
}

TEST_F(VoUtilObjectsTest, CloneOfAHeldObjectIsPlacedTheSameWay)
{
    // This overload copies an object already in the scene instead of a template path. The held
    // object's (4, 4, 4) must not carry over to the copy.
    engine::SceneObject& held = world().createObject("Held");
    held.addComponent<Card>();
    held.transform().setLocalPosition({4.0f, 4.0f, 4.0f});
    engine::SceneObject& list = world().createObject("List");

    Card* copy = VoUtil::Get_Clone<Card>(held, &list.transform());

    ASSERT_NE(copy, nullptr);
    // A different address shows that a new object was placed under the list, and not the held one
    // moved there.
    EXPECT_NE(&copy->gameObject(), &held);
    EXPECT_EQ(copy->transform().parent(), &list.transform());
    expectNear(copy->transform().localPosition(), engine::Vector3::zero());
}

TEST_F(VoUtilObjectsTest, InActivateWithTheActiveTabTurnsItOffAndOnAgain)
{
    auto log = std::make_shared<std::vector<std::string>>();
    std::vector<engine::SceneObject*> tabs;
    for (const char* name : {"Tab0", "Tab1", "Tab2"}) {
        engine::SceneObject& tab = world().createObject(name);
        tab.addComponent<HookLog>(log);
        tab.setActive(false);
        tabs.push_back(&tab);
    }
    tabs[1]->setActive(true);
    // The setup has run hooks of its own by switching the tabs. Clearing the list leaves only
    // those that the call under test causes.
    log->clear();

    VoUtil::InActivateGameObjects(tabs, 1);

    // The call turns every tab off first and then the chosen one on, so a tab that was already
    // active passes through both hooks. Tab0 and Tab2 were off and stay off, which runs no hook. A
    // change that skipped the active tab would lose this restart.
    EXPECT_EQ(*log, (std::vector<std::string>{"Tab1 off", "Tab1 on"}));
    EXPECT_FALSE(tabs[0]->activeSelf());
    EXPECT_TRUE(tabs[1]->activeSelf());
    EXPECT_FALSE(tabs[2]->activeSelf());
}

TEST_F(VoUtilObjectsTest, NegativeIndexLeavesTheNamedStateAndAnIndexBeyondThrowsAfterwards)
{
    // The list holds Ref handles here and raw pointers in the test above; the helpers accept both.
    std::vector<engine::Ref<engine::SceneObject>> tabs;
    for (const char* name : {"Tab0", "Tab1"}) {
        tabs.emplace_back(&world().createObject(name));
    }

    // With -1 no tab is singled out, so all of them get the state in the function's name.
    VoUtil::InActivateGameObjects(tabs, -1);
    EXPECT_FALSE(tabs[0]->activeSelf());
    EXPECT_FALSE(tabs[1]->activeSelf());

    VoUtil::ActivateGameObjects(tabs, -1);
    EXPECT_TRUE(tabs[0]->activeSelf());
    EXPECT_TRUE(tabs[1]->activeSelf());

    // ActivateGameObjects is the mirror image: the tab at the index is turned off and the others
    // on.
    VoUtil::ActivateGameObjects(tabs, 0);
    EXPECT_FALSE(tabs[0]->activeSelf());
    EXPECT_TRUE(tabs[1]->activeSelf());

    // Index 2 is one past the end of two tabs. The exception comes only after the loop has
    // switched the list, so Tab1, which was on, is off even though the call failed.
    EXPECT_THROW(VoUtil::InActivateGameObjects(tabs, 2), std::logic_error);
    EXPECT_FALSE(tabs[0]->activeSelf());
    EXPECT_FALSE(tabs[1]->activeSelf());
}

TEST_F(VoUtilObjectsTest, MainCameraTestExcludesTheViewportEdgeAndPointsBehind)
{
    engine::SceneObject& eye = world().createObject("Camera");
    // The helper takes no camera argument; it finds the camera by this tag.
    eye.setTag(engine::Camera::MainCameraTag);
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setOrthographic(true);
    camera.setAspect(1.0f);  // the view spans x and y of -5..5
    engine::SceneObject& target = world().createObject("Target");

    struct Case {
        engine::Vector3 position;
        bool inside;
    };
    // The edge cases lie exactly at 5 and -5, where the test must already say no. The last case is
    // centred in x and y, so its depth alone decides.
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, true},
        {{4.9f, -4.9f, 10.0f}, true},
        {{5.0f, 0.0f, 10.0f}, false},   // on the right edge
        {{0.0f, -5.0f, 10.0f}, false},  // on the bottom edge
        {{0.0f, 0.0f, -10.0f}, false},  // behind
    };
    for (const Case& c : cases) {
        target.transform().setPosition(c.position);
        EXPECT_EQ(VoUtil::Check_ObjectInMainCamera(&target.transform()), c.inside)
            << c.position.x << ", " << c.position.y << ", " << c.position.z;
    }
    // A null target counts as not visible and doesn't fail.
    EXPECT_FALSE(VoUtil::Check_ObjectInMainCamera(nullptr));
}

TEST_F(VoUtilObjectsTest, SituateTwoLabelCentresLeftPivotedPair)
{
    engine::ui::Label& first = freeLabel("First", "aaaaaaaaaa");  // 100 wide
    engine::ui::Label& second = freeLabel("Second", "aaaaaa");     // 60 wide
    // With a left pivot the x position of a label is its left edge, which the expected numbers
    // below rely on.
    first.setRawPivot(engine::ui::Pivot::Left);
    second.setRawPivot(engine::ui::Pivot::Left);
    ASSERT_FLOAT_EQ(first.width(), 100.0f);
    ASSERT_FLOAT_EQ(second.width(), 60.0f);

    // The pair is 100 + 10 + 60 = 170 wide, and the second label starts 110 after the first.
    // Centred on 200 it runs from 115 to 285. Aligned right it starts at 30, and the second label,
    // at 140, ends at 200.
    struct Case {
        engine::ui::TextAlignment align;
        float x1;
        float x2;
    };
    const Case cases[] = {
        {engine::ui::TextAlignment::Center, 200.0f - 85.0f, 200.0f + 25.0f},
        {engine::ui::TextAlignment::Left, 200.0f, 200.0f + 110.0f},
        {engine::ui::TextAlignment::Right, 200.0f - 170.0f, 200.0f - 60.0f},
    };
    // The same labels are laid out again in each pass, so the result must not depend on where the
    // previous pass left them.
    for (const Case& c : cases) {
        VoUtil::SituateTwoLabel({200.0f, 30.0f, 1.0f}, first, second, 10.0f, c.align);
        EXPECT_FLOAT_EQ(first.transform().localPosition().x, c.x1);
        EXPECT_FLOAT_EQ(second.transform().localPosition().x, c.x2);
        EXPECT_FLOAT_EQ(second.transform().localPosition().y, 30.0f);
    }
}

TEST_F(VoUtilObjectsTest, RowLayoutStartsCentresOrEndsAtTheTarget)
{
    auto& a = world().createObject("A").addComponent<engine::ui::Widget>();
    auto& b = world().createObject("B").addComponent<engine::ui::Widget>();
    a.setDimensions(100.0f, 10.0f);
    b.setDimensions(30.0f, 10.0f);
    b.transform().setLocalScale({2.0f, 1.0f, 1.0f});  // counts 60 wide
    b.transform().setLocalPosition({0.0f, 7.0f, 0.0f});

    // The scaled row is 100 + 10 + 60 = 170 wide. It starts at the target for Left, half its width
    // before it for Center and its full width before it for BottomRight.
    struct Case {
        engine::ui::Pivot pivot;
        float ax;
    };
    const Case cases[] = {
        {engine::ui::Pivot::Left, 0.0f},
        {engine::ui::Pivot::Center, -85.0f},
        {engine::ui::Pivot::BottomRight, -170.0f},
    };
    for (const Case& c : cases) {
        VoUtil::SetLabelsAtPos(c.pivot, {&a, &b}, {10.0f}, {0.0f, 0.0f, 0.0f});
        // The argument decides where the row lies, not the widgets' own pivot, which has to be
        // Left in every case for x to mean the left edge.
        EXPECT_EQ(a.pivot(), engine::ui::Pivot::Left);
        EXPECT_FLOAT_EQ(a.transform().localPosition().x, c.ax);
        EXPECT_FLOAT_EQ(b.transform().localPosition().x, c.ax + 110.0f);
        // The row is placed along x only: the target's y is 0, yet this widget keeps its 7. Of
        // BottomRight, too, just the horizontal part counts.
        EXPECT_FLOAT_EQ(b.transform().localPosition().y, 7.0f);
    }
}

TEST_F(VoUtilObjectsTest, ObjectsMoveToTheLabelsEdgesWithAGap)
{
    engine::ui::Label& label = freeLabel("Label", "aaaaaaaaaa");  // 100 wide, centre pivot at 0
    engine::SceneObject& icon = world().createObject("Icon");
    icon.transform().setLocalPosition({0.0f, 5.0f, 0.0f});

    // The label spans -50 to 50, so a gap of 10 puts the icon at -60 in front and at 60 behind.
    // Only x is written.
    VoUtil::MoveObjectByLabelFrontPosition(label, icon, 10.0f);
    EXPECT_FLOAT_EQ(icon.transform().localPosition().x, -60.0f);
    EXPECT_FLOAT_EQ(icon.transform().localPosition().y, 5.0f);

    // The icon still stands at -60 from the call before; the new place is computed from the label
    // and not from there.
    VoUtil::MoveObjectByLabelBackPosition(label, icon, 10.0f);
    EXPECT_FLOAT_EQ(icon.transform().localPosition().x, 60.0f);
}

TEST_F(VoUtilObjectsTest, DigitSpritesShowTheNumberFromTheLastDigit)
{
    std::vector<engine::ui::Sprite*> digits;
    for (int i = 0; i < 5; ++i) {
        digits.push_back(&world().createObject("Digit" + std::to_string(i)).addComponent<engine::ui::Sprite>());
    }
    auto& comma = world().createObject("Comma").addComponent<engine::ui::Sprite>();

    // Element 0 of the list is the ones digit, so 205 fills the sprites with 5, 0 and 2. Sprites
    // beyond the number's length are disabled, and the comma stays hidden below four digits.
    VoUtil::ImageFontUtil(205, digits, "num_", &comma);
    EXPECT_EQ(digits[0]->spriteName(), "num_5");
    EXPECT_EQ(digits[1]->spriteName(), "num_0");
    EXPECT_EQ(digits[2]->spriteName(), "num_2");
    EXPECT_TRUE(digits[2]->enabled());
    EXPECT_FALSE(digits[3]->enabled());
    EXPECT_FALSE(digits[4]->enabled());
    EXPECT_FALSE(comma.enabled());

    // A fourth digit brings the comma back on, although the call before had disabled it.
    VoUtil::ImageFontUtil(1205, digits, "num_", &comma);
    EXPECT_EQ(digits[3]->spriteName(), "num_1");
    EXPECT_TRUE(comma.enabled());
}

TEST_F(VoUtilObjectsTest, TooFewDigitSpritesFailBeforeAnyChange)
{
    std::vector<engine::ui::Sprite*> digits;
    for (int i = 0; i < 2; ++i) {
        digits.push_back(&world().createObject("Digit" + std::to_string(i)).addComponent<engine::ui::Sprite>());
    }

    // With its minus sign, -12 needs three places and only two sprites are given. The first sprite
    // still has no name afterwards, so the length is checked before anything is written.
    EXPECT_THROW(VoUtil::ImageFontUtil(-12, digits, "num_"), std::logic_error);
    EXPECT_EQ(digits[0]->spriteName(), "");
}

TEST_F(VoUtilObjectsTest, SpriteTakesTheFirstAtlasThatHoldsTheName)
{
    auto without = std::make_shared<engine::ui::Atlas>("Without");
    auto with = std::make_shared<engine::ui::Atlas>("With");
    with->add({"star", 10.0f, 10.0f});
    auto& sprite = world().createObject("Sprite").addComponent<engine::ui::Sprite>();

    // Without a list of atlases the call leaves the sprite's name as it was.
    VoUtil::SetUISpriteNameInAtlasSets(sprite, "star", nullptr);
    EXPECT_EQ(sprite.spriteName(), "");

    // A null entry and an atlas that lacks the name are both passed over until one holds it.
    const std::vector<std::shared_ptr<engine::ui::Atlas>> sets{nullptr, without, with};
    VoUtil::SetUISpriteNameInAtlasSets(sprite, "star", &sets);
    EXPECT_EQ(sprite.atlas(), with);
    EXPECT_EQ(sprite.spriteName(), "star");

    // The name is written even when no atlas holds it, so name and atlas can disagree after this
    // call.
    VoUtil::SetUISpriteNameInAtlasSets(sprite, "moon", &sets);
    EXPECT_EQ(sprite.atlas(), with);  // no atlas holds it: the atlas stays
    EXPECT_EQ(sprite.spriteName(), "moon");
}

}  // namespace
