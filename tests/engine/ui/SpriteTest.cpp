// Sprites and atlases, sprite-frame animation, texture widgets and world sprites.

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/AtlasLibrary.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAnimation.h"
#include "engine/ui/SpriteRenderer2D.h"
#include "engine/ui/TextureWidget.h"

namespace engine::ui::testing {
namespace {

// Exercises how a sprite finds its picture: a name is looked up in the sprite's own atlas if it
// has one, then in the shared library, and a miss leaves a placeholder and a warning. The
// fixture's helper makes a small sprite and then names it, and the log is read back to count
// warnings. Names such as Popup_Button_OK must already be in the world's atlases, since no test
// here adds them there. Further tests step an animation that changes the sprite's name frame by
// frame, and check the state held by texture widgets and world sprites.
class SpriteTest : public UiFixture {
protected:
    Sprite& sprite(const std::string& name)
    {
        // The 10 x 10 size differs from the natural sizes checked below, such as 160 x 64, so a
        // snap to the natural size is visible.
        Sprite& s = add<Sprite>("Sprite", nullptr, {0, 0}, {10, 10});
        s.setSpriteName(name);
        return s;
    }
    std::vector<std::string> warnings() const { return logLines(LogKind::Warning); }
};

TEST_F(SpriteTest, TheAtlasDataGivesNaturalSizeAndBorder)
{
    Sprite& s = sprite("Popup_Button_OK");
    ASSERT_NE(s.spriteData(), nullptr);
    EXPECT_FALSE(s.isPlaceholder());
    EXPECT_FLOAT_EQ(s.spriteData()->borderLeft, 20.0f);
    s.MakePixelPerfect();
    EXPECT_FLOAT_EQ(s.width(), 160.0f);
    EXPECT_FLOAT_EQ(s.height(), 64.0f);

    // A sliced sprite keeps its own size.
    s.setType(SpriteType::Sliced);
    s.setDimensions(300, 90);
    s.MakePixelPerfect();
    EXPECT_FLOAT_EQ(s.width(), 300.0f);
}

TEST_F(SpriteTest, ANameNoAtlasHoldsIsAPlaceholderLoggedOnce)
{
    Sprite& a = sprite("NoSuchSprite");
    Sprite& b = add<Sprite>("Other", nullptr, {0, 0}, {10, 10});
    b.setSpriteName("NoSuchSprite");
    EXPECT_TRUE(a.isPlaceholder());
    EXPECT_EQ(a.spriteName(), "NoSuchSprite");
    // Two sprites ask for the same missing name, yet one warning is logged: the miss is remembered
    // by name, not by sprite.
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_TRUE(errorLines().empty());

    // Adding an atlas that holds it later makes it draw.
    auto extra = std::make_shared<Atlas>("Extra");
    // Sprite a kept the name it could not find, so the lookup succeeds once an atlas holds it,
    // with no second call to setSpriteName().
    extra->add({"NoSuchSprite", 32, 16});
    ui().atlases().add(extra);
    EXPECT_FALSE(a.isPlaceholder());
    EXPECT_EQ(a.spriteData()->width, 32.0f);
}

TEST_F(SpriteTest, TheOwnAtlasIsSearchedFirst)
{
    auto mine = std::make_shared<Atlas>("Mine");
    // Both atlases hold this name with different widths, 10 here and 160 in the shared library, so
    // the width tells which one answered. Clearing the own atlas sends the lookup back to the
    // library.
    mine->add({"Popup_Button_OK", 10, 10});
    Sprite& s = add<Sprite>("Sprite", nullptr, {0, 0}, {1, 1});
    s.setAtlas(mine);
    s.setSpriteName("Popup_Button_OK");
    EXPECT_FLOAT_EQ(s.spriteData()->width, 10.0f);
    s.setAtlas(nullptr);
    EXPECT_FLOAT_EQ(s.spriteData()->width, 160.0f);
}

TEST_F(SpriteTest, AMalformedAtlasDocumentAddsNothing)
{
    // A library of its own keeps these documents out of the atlases the world draws from.
    AtlasLibrary library;
    // The size has one number where two are needed. The whole document is refused, so not even an
    // empty atlas A stays behind, and each refused document logs one error.
    EXPECT_FALSE(library.loadJson(R"({"atlases": [{"name": "A", "sprites": {"x": {"size": [1]}}}]})", world().log()));
    EXPECT_FALSE(library.loadJson("not json", world().log()));
    EXPECT_TRUE(library.all().empty());
    EXPECT_EQ(errorLines().size(), 2u);
    EXPECT_TRUE(library.loadJson(R"({"atlases": [{"name": "A", "sprites": {"x": {"size": [4, 2]}}}]})", world().log()));
    EXPECT_TRUE(library.find("A")->contains("x"));
}

TEST_F(SpriteTest, FillAmountIsClamped)
{
    Sprite& s = sprite("White");
    s.setType(SpriteType::Filled);
    s.setFillDirection(FillDirection::Horizontal);
    // Values outside 0 to 1 are pulled to the nearer end and not refused: 1.5 becomes 1 and -0.5
    // becomes 0.
    s.setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(s.fillAmount(), 1.0f);
    s.setFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(s.fillAmount(), 0.0f);
}

TEST_F(SpriteTest, ASpriteAnimationStepsThroughThePrefixedFrames)
{
    Sprite& s = sprite("Event_Ch_ani01");
    SpriteAnimation& anim = s.gameObject().addComponent<SpriteAnimation>();
    anim.setNamePrefix("Event_Ch_ani");
    anim.setFramesPerSecond(10);
    anim.setLoop(false);
    // The shipped effect frames: the rest loop 01-05 and the burst 07-10.
    ASSERT_EQ(anim.frameCount(), 9);

    std::vector<std::string> shown;
    // Nine pictures of six frames each need 54 frames at 60 a second, so 70 run past the end and
    // show that the animation has stopped.
    for (int frame = 0; frame < 70; ++frame) {
        stepFrames(1);
        // Records a name only when it changes, so each picture appears once however many frames it
        // stays. The missing 06 is simply passed over.
        if (shown.empty() || shown.back() != s.spriteName()) {
            shown.push_back(s.spriteName());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Event_Ch_ani01", "Event_Ch_ani02", "Event_Ch_ani03", "Event_Ch_ani04",
                                               "Event_Ch_ani05", "Event_Ch_ani07", "Event_Ch_ani08", "Event_Ch_ani09",
                                               "Event_Ch_ani10"}));
    // Without loop it wraps its index and stops, leaving the last frame shown.
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.frameIndex(), 0);
    EXPECT_EQ(s.spriteName(), "Event_Ch_ani10");
    EXPECT_FLOAT_EQ(s.width(), 240.0f);  // pixel snap
}

TEST_F(SpriteTest, AFrameLastsOneTenthOfASecondAtTenFramesPerSecond)
{
    Sprite& s = sprite("Event_Ch_ani01");
    SpriteAnimation& anim = s.gameObject().addComponent<SpriteAnimation>();
    anim.setNamePrefix("Event_Ch_ani");
    anim.setFramesPerSecond(10);
    // Five frames are 0.083 seconds, short of the 0.1 a picture lasts. The sixth frame completes
    // it.
    stepFrames(5);
    EXPECT_EQ(anim.frameIndex(), 0);
    stepFrames(1);
    EXPECT_EQ(anim.frameIndex(), 1);
    // With the six frames already run this makes 54, exactly nine pictures, so the index is back
    // at 0 and looping keeps it playing.
    stepFrames(6 * 8);
    EXPECT_EQ(anim.frameIndex(), 0);  // looped after its nine frames
    EXPECT_TRUE(anim.isPlaying());
}

TEST_F(SpriteTest, TextureWidgetsAndWorldSpritesKeepTheirState)
{
    TextureWidget& t = add<TextureWidget>("Banner", nullptr, {0, 0}, {512, 256});
    t.setTextureName("Banner/Event01");
    EXPECT_EQ(t.textureName(), "Banner/Event01");

    SceneObject& item = world().createObject("ItemImage");
    SpriteRenderer2D& r = item.addComponent<SpriteRenderer2D>();
    r.setSpriteName("relic_icon01");
    EXPECT_FALSE(r.isPlaceholder());
    // A value that was not set reads as 0. The two writes that follow show that the later one
    // replaces the earlier.
    EXPECT_FLOAT_EQ(r.getMaterialFloat("_Grey"), 0.0f);
    r.setMaterialFloat("_Grey", 1.0f);
    r.setMaterialFloat("_Grey", 0.5f);
    EXPECT_TRUE(r.hasMaterialFloat("_Grey"));
    EXPECT_FLOAT_EQ(r.getMaterialFloat("_Grey"), 0.5f);
}

}  // namespace
}  // namespace engine::ui::testing
