// Progress bars, sliders, toggles and input fields.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

namespace engine::ui::testing {
namespace {

// Drives bars, sliders, toggles and input fields through values, touches and keys, and checks both
// the stored value and what the linked widgets show. A control is tied to its parts by setters
// such as setForeground, setActiveWidget and setLabel, and pushes its state into them when its
// value changes. State given before the first frame, such as a toggle's startsActive or a field's
// default text, needs one stepped frame before it shows. The last test clones a card and checks
// that the copy drives its own parts.
TEST_F(UiFixture, AProgressBarClampsItsValueAndItsForegroundFollows)
{
    SceneObject& bar = world().createObject("Bar", &root());
    ProgressBar& pb = bar.addComponent<ProgressBar>();
    // A Filled sprite shows the value through its fillAmount, while the plain widget below shows
    // it through its draw region, so both kinds of foreground are covered.
    Sprite& fill = add<Sprite>("Fill", &bar, {0, 0}, {300, 20});
    fill.setType(SpriteType::Filled);
    Widget& plain = add<Widget>("Plain", &bar, {0, 0}, {300, 20});
    SceneObject& thumb = world().createObject("Thumb", &bar);
    pb.setForeground(&fill);
    pb.setThumb(&thumb);
    int changes = 0;
    pb.onChange.push_back([&] { ++changes; });

    pb.setValue(1.7f);
    EXPECT_FLOAT_EQ(pb.value(), 1.0f);
    EXPECT_EQ(changes, 0);  // it starts full
    pb.setValue(-2.0f);
    EXPECT_FLOAT_EQ(pb.value(), 0.0f);
    pb.setValue(0.25f);
    // The two changes are 1 to 0 and 0 to 0.25; clamping 1.7 to the starting value of 1 did not
    // count as one.
    EXPECT_EQ(changes, 2);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
    // The foreground is 300 wide and centred, so the thumb sits at -150 + 0.25 * 300 = -75.
    EXPECT_NEAR(thumb.transform().localPosition().x, -75.0f, 1e-3f);

    pb.setForeground(&plain);
    pb.direction = BarDirection::RightToLeft;
    // direction is a plain field, so nothing moves until the bar is told to update.
    pb.ForceUpdate();
    // Filled from the right, a quarter of the bar starts at 1 - 0.25 = 0.75, and the thumb mirrors
    // to 150 - 75 = 75.
    EXPECT_FLOAT_EQ(plain.drawRegion().x, 0.75f);
    EXPECT_NEAR(thumb.transform().localPosition().x, 75.0f, 1e-3f);

    pb.numberOfSteps = 5;
    pb.setValue(0.6f);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, and 0.6 snaps to the nearest, 0.5.
    EXPECT_FLOAT_EQ(pb.value(), 0.5f);
}

TEST_F(UiFixture, ASliderFollowsTheFinger)
{
    Sprite& track = add<Sprite>("Slider", nullptr, {0, 0}, {400, 40});
    Slider& slider = track.gameObject().addComponent<Slider>();
    slider.setBackground(&track);
    ui().layout();
    const Vector2 left = ui().roots()[0].rootToScreen({-150, 0});  // a quarter of the way
    touch().pressAt(left);
    // The press alone sets the value, before any move: the track runs from -200 to 200, so -150
    // gives 50 / 400 = 0.125.
    EXPECT_NEAR(slider.value(), 0.125f, 1e-3f);
    // moveBy takes a screen distance, so both ends are converted before subtracting. The finger
    // ends at root x = 50, which gives 250 / 400 = 0.625.
    touch().moveBy(ui().roots()[0].rootToScreen({50, 0}) - left, 2);
    EXPECT_NEAR(slider.value(), 0.625f, 1e-3f);
    touch().release();
}

class ToggleTest : public UiFixture {
protected:
    Toggle& toggle(const std::string& name, int group, bool startsActive = false)
    {
        // Each new toggle is placed 150 further right and is 100 wide, so a tap on one can't hit
        // its neighbour.
        Sprite& s = add<Sprite>(name, nullptr, {static_cast<float>(toggles.size()) * 150.0f, 0}, {100, 100});
        Toggle& t = s.gameObject().addComponent<Toggle>();
        t.setGroup(group);
        // Set this before the first frame is stepped; the tests read the value only after that
        // frame.
        t.startsActive = startsActive;
        toggles.push_back(&t);
        return t;
    }
    std::vector<Toggle*> toggles;
};

TEST_F(ToggleTest, ATapFlipsAToggleAndAGroupKeepsOneOn)
{
    // Group 0 means no group, so this toggle can be switched off again by a second tap.
    Toggle& check = toggle("Check", 0);
    Toggle& daily = toggle("Daily", 1, true);
    Toggle& achievement = toggle("Achievement", 1);
    Sprite& mark = add<Sprite>("Mark", &check.gameObject(), {0, 0}, {40, 40});
    check.setActiveWidget(&mark);
    int changes = 0;
    daily.onChange.push_back([&] { ++changes; });
    // The first frame applies startsActive and hides the mark of the toggle that is off.
    stepFrames(1);
    EXPECT_TRUE(daily.value());
    EXPECT_FLOAT_EQ(mark.alpha(), 0.0f);

    touch().tap("Root/Check");
    EXPECT_TRUE(check.value());
    EXPECT_FLOAT_EQ(mark.alpha(), 1.0f);
    touch().tap("Root/Check");
    EXPECT_FALSE(check.value());

    touch().tap("Root/Achievement");
    EXPECT_TRUE(achievement.value());
    EXPECT_FALSE(daily.value());
    // Only the switch from on to off is counted; turning on at startup raised no change, though
    // the handler was already in place.
    EXPECT_EQ(changes, 1);
    // The one that is on cannot be turned off by a tap.
    touch().tap("Root/Achievement");
    EXPECT_TRUE(achievement.value());
    EXPECT_EQ(ui().togglesInGroup(1).size(), 2u);
}

class InputFieldTest : public UiFixture {
protected:
    InputFieldTest()
    {
        Sprite& frame = add<Sprite>("Input", nullptr, {0, 0}, {480, 64});
        field = &frame.gameObject().addComponent<InputField>();
        label = &add<Label>("Text", &frame.gameObject(), {0, 0}, {460, 40});
        field->setLabel(label);
        // This text fills the label while the value is empty and is never part of the value
        // itself.
        field->defaultText = "Say something";
        field->characterLimit = 8;
        // The handler reads the value at the moment of submitting, so submitted shows what a
        // listener would see then.
        field->onSubmit.push_back([this] { submitted.push_back(field->value()); });
        field->onPress.push_back([this] { ++presses; });
    }

    InputField* field = nullptr;
    Label* label = nullptr;
    std::vector<std::string> submitted;
    int presses = 0;
};

TEST_F(InputFieldTest, ALimitOfEightDropsTheNinthAndSubmitDeliversTheValue)
{
    stepFrames(1);
    EXPECT_EQ(label->text(), "Say something");
    // Typing by path first selects the field with a press, which is the single press counted at
    // the end; typeText and pressKey go to the field already selected.
    touch().type("Root/Input", "abcdefghi");
    EXPECT_EQ(field->value(), "abcdefgh");
    EXPECT_EQ(label->text(), "abcdefgh");
    touch().typeText("x");
    EXPECT_EQ(field->value(), "abcdefgh");
    touch().pressKey(TextKey::Submit);
    EXPECT_EQ(submitted, (std::vector<std::string>{"abcdefgh"}));
    EXPECT_EQ(presses, 1);
}

TEST_F(InputFieldTest, TheCaretEditsInCodePoints)
{
    int changes = 0;
    field->onChange.push_back([&] { ++changes; });
    touch().type("Root/Input", "안녕하세요");
    // The five syllables take 15 bytes in UTF-8, but the caret counts code points.
    EXPECT_EQ(field->caret(), 5);
    touch().pressKey(TextKey::Left);
    // The caret has moved from 5 to 4, so Backspace removes the fourth syllable whole and not one
    // of its bytes.
    touch().pressKey(TextKey::Backspace);
    EXPECT_EQ(field->value(), "안녕하요");
    touch().pressKey(TextKey::Home);
    touch().typeText("!");
    EXPECT_EQ(field->value(), "!안녕하요");
    EXPECT_EQ(field->caret(), 1);
    // The changes are the typed word, the deletion and the "!"; moving the caret raises none.
    EXPECT_EQ(changes, 3);

    field->setValue("0123456789");
    // The limit holds for values set from code as well: ten digits are cut to eight.
    EXPECT_EQ(field->value(), "01234567");
}

TEST_F(InputFieldTest, TextGoesOnlyToTheSelectedField)
{
    touch().typeText("lost");
    // Nothing is selected yet, so the text is dropped, not kept for the next field.
    EXPECT_EQ(field->value(), "");
    touch().type("Root/Input", "hi");
    touch().tapAt({10, 10});  // elsewhere: the field loses the selection
    EXPECT_FALSE(field->isSelected());
    touch().typeText("more");
    EXPECT_EQ(field->value(), "hi");
    field->setValue("");
    // Emptying the value brings the default text back into the label.
    EXPECT_EQ(label->text(), "Say something");
}

}  // namespace
}  // namespace engine::ui::testing

namespace engine::ui::testing {
namespace {

TEST_F(UiFixture, ACopiedCardLinksToItsOwnParts)
{
    Sprite& card = add<Sprite>("Card", nullptr, {0, 0}, {300, 100});
    card.gameObject().addComponent<Button>();
    ProgressBar& bar = card.gameObject().addComponent<ProgressBar>();
    Sprite& fill = add<Sprite>("Fill", &card.gameObject(), {0, 0}, {200, 20});
    fill.setType(SpriteType::Filled);
    bar.setForeground(&fill);
    Toggle& toggle = card.gameObject().addComponent<Toggle>();
    // The mark hangs below the fill, not directly below the card, so the links being cloned reach
    // two levels deep.
    Widget& mark = add<Widget>("Mark", &fill.gameObject(), {0, 0}, {10, 10});
    toggle.setActiveWidget(&mark);

    SceneObject* copy = world().clone(card.gameObject(), &root());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(errorLines().empty());
    ProgressBar* copiedBar = copy->getComponent<ProgressBar>();
    Sprite* copiedFill = copy->transform().find("Fill")->gameObject().getComponent<Sprite>();
    ASSERT_NE(copiedBar->foreground(), nullptr);
    // The link must lead to the fill inside the copy. A plain pointer copy would still lead to the
    // source card's fill.
    EXPECT_EQ(copiedBar->foreground(), copiedFill);
    copiedBar->setValue(0.3f);
    EXPECT_FLOAT_EQ(copiedFill->fillAmount(), 0.3f);
    // The source keeps its full bar, so setting the copy's value did not leak back.
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
    EXPECT_NE(copy->getComponent<Button>(), nullptr);
}

}  // namespace
}  // namespace engine::ui::testing
