// Widgets drawn off screen with the software renderer: sampled colours of a known layout, a Korean label
// with colour runs, clipping, and the window's failures.

#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "engine/render/Geometry.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"

namespace engine::render::testing {
namespace {

using ui::Label;
using ui::Panel;
using ui::Sprite;

// Draws widgets into an off-screen picture and compares its pixels with colours worked out from
// the layout. A test opens the window, adds widgets at root coordinates, calls drawFrame for one
// frame and its snapshot, then reads pixels through px and py. Tests that need more pictures write
// them as PNG files and add them to the atlas "Test" before drawing. Two tests without the fixture
// check plain functions, the tile spans and the placeholder text. The window failure tests show
// that a refused window leaves the world running.
class WidgetDrawingTest : public RenderFixture {
protected:
    Sprite& sprite(const std::string& name, const std::string& spriteName, Vector2 at, Vector2 size, int depth = 0,
                   SceneObject* parent = nullptr)
    {
        Sprite& s = add<Sprite>(name, parent, at, size, depth);
        s.setSpriteName(spriteName);
        return s;
    }
};

TEST_F(WidgetDrawingTest, AKnownLayoutHasTheExpectedColoursAtSampledPixels)
{
    ASSERT_TRUE(openOffscreen());
    // The atlas has no Btn_Unknown, so its sprites fall back to a placeholder, whose expected
    // colour is derived from the same name.
    const Color placeholder = nameColor("Btn_Unknown");
    sprite("Picture", "Red", {-200, 300}, {100, 100});
    sprite("HalfAlpha", "Red", {0, 300}, {100, 100}).setAlpha(0.5f);
    sprite("Placeholder", "Btn_Unknown", {200, 300}, {100, 100});
    // Overlap: the higher depth covers the lower.
    sprite("Under", "Red", {-200, 0}, {100, 100}, 1);
    // Under spans x -250 to -150 and Over -200 to -100, so the sample at -170 lies where they
    // overlap and the one at -240 on the lower sprite alone.
    sprite("Over", "Btn_Unknown", {-150, 0}, {100, 100}, 2);
    // A filled bar, half full from the left.
    Sprite& bar = sprite("Bar", "Btn_Unknown", {150, 0}, {200, 40});
    bar.setType(ui::SpriteType::Filled);
    bar.setFillDirection(ui::FillDirection::Horizontal);
    // The bar spans x 50 to 250, so half filled it ends at 150; the samples at 90 and 210 stay
    // clear of that edge.
    bar.setFillAmount(0.5f);
    // A panel's alpha multiplies into its widgets.
    SceneObject& faded = world().createObject("Faded", &root());
    faded.addComponent<Panel>().setAlpha(0.25f);
    sprite("InFaded", "Red", {0, -300}, {100, 100}, 0, &faded);

    const Snapshot shot = drawFrame();
    ASSERT_EQ(shot.width, Width);
    struct Case {
        const char* what;
        float x, y;
        Color expected;
    };
    // Red at alpha 0.5 over black leaves 0.5 red, and the panel's 0.25 leaves 0.25. The two corner
    // samples show the rounding: 35 units from the centre on both axes is filled, while 49, one
    // unit inside the square's corner, is cut away.
    const Case cases[] = {
        {"atlas picture", -200, 300, Color::red()},
        {"half alpha over black", 0, 300, {0.5f, 0, 0}},
        {"placeholder near its corner", 200 - 35, 300 - 35, placeholder},
        {"rounded corner left clear", 200 - 49, 300 - 49, Color::black()},
        {"higher depth on top", -170, 0, placeholder},
        {"lower depth where uncovered", -240, 0, Color::red()},
        {"filled half", 150 - 60, 0, placeholder},
        {"unfilled half", 150 + 60, 0, Color::black()},
        {"panel alpha", 0, -300, {0.25f, 0, 0}},
        {"background", 0, -500, Color::black()},
    };
    for (const Case& c : cases) {
        const Color got = shot.at(px(c.x), py(c.y));
        // Blending ends in 8-bit channels, where 0.5 has no exact value (127 or 128 of 255), hence
        // the slack of 5 steps.
        EXPECT_TRUE(closeTo(got, c.expected, 5.0f / 255.0f))
            << c.what << ": got " << got.r << " " << got.g << " " << got.b;
    }
}

TEST_F(WidgetDrawingTest, ASlicedPictureKeepsItsBordersAndStretchesItsMiddle)
{
    // A 16 x 16 picture: a red frame 4 pixels wide round a green middle, with a border of 4 UI units.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, 255, 0, 0, 255));
    const SDL_Rect middle{4, 4, 8, 8};
    SDL_FillRect(frame, &middle, SDL_MapRGBA(frame->format, 0, 255, 0, 255));
    IMG_SavePNG(frame, (assets_.path() / "ui" / "Test" / "Frame.png").string().c_str());
    SDL_FreeSurface(frame);
    // Size first, then the four borders. They match the frame painted above, so the cut lines fall
    // exactly between red and green.
    ui::SpriteData data{"Frame", 16, 16, 4, 4, 4, 4};
    world().system<ui::UiSystem>().atlases().find("Test")->add(data);
    ASSERT_TRUE(openOffscreen());
    sprite("Panel", "Frame", {0, 0}, {300, 100}).setType(ui::SpriteType::Sliced);

    const Snapshot shot = drawFrame();
    struct Case {
        const char* what;
        float x, y;
        Color expected;
    };
    // Stretched as a whole, the picture would get side borders of 300 * 4 / 16 = 75 units and top
    // and bottom ones of 25. The green samples at x = -142 and at (100, 30) would then be red,
    // which tells slicing from stretching.
    const Case cases[] = {
        {"left border", -150 + 2, 0, Color::red()},
        {"right border", 150 - 2, 0, Color::red()},
        {"top border", 0, 50 - 2, Color::red()},
        {"stretched middle near the left", -150 + 8, 0, Color::green()},
        {"stretched middle", 100, 30, Color::green()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(closeTo(shot.at(px(c.x), py(c.y)), c.expected)) << c.what;
    }
}

TEST_F(WidgetDrawingTest, ATiledPictureRepeatsAtItsSizeAndKeepsItsBorders)
{
    // A 16 x 16 picture: a red frame 4 pixels wide round a middle of a green and a blue column 4 wide each.
    SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(tile, nullptr, SDL_MapRGBA(tile->format, 255, 0, 0, 255));
    const SDL_Rect green{4, 4, 4, 8};
    const SDL_Rect blue{8, 4, 4, 8};
    SDL_FillRect(tile, &green, SDL_MapRGBA(tile->format, 0, 255, 0, 255));
    SDL_FillRect(tile, &blue, SDL_MapRGBA(tile->format, 0, 0, 255, 255));
    // One surface saved under two names, so the same pixels can be registered once without and
    // once with a border.
    for (const char* name : {"Tile", "TileBorder"}) {
        IMG_SavePNG(tile, (assets_.path() / "ui" / "Test" / (std::string(name) + ".png")).string().c_str());
    }
    SDL_FreeSurface(tile);
    ui::Atlas& atlas = *world().system<ui::UiSystem>().atlases().find("Test");
    atlas.add(ui::SpriteData{"Tile", 16, 16});
    atlas.add(ui::SpriteData{"TileBorder", 16, 16, 4, 4, 4, 4});
    ASSERT_TRUE(openOffscreen());
    // 40 x 40 each: the plain one shows two whole repeats and the left 8 of a third; the bordered one
    // repeats its 8-wide middle four times between its borders.
    sprite("Plain", "Tile", {-100, 0}, {40, 40}).setType(ui::SpriteType::Tiled);
    sprite("Bordered", "TileBorder", {100, 0}, {40, 40}).setType(ui::SpriteType::Tiled);

    const Snapshot shot = drawFrame();
    struct Case {
        float left;
        float dx, dy;  // from the sprite's bottom-left corner
        Color expected;
    };
    // The plain tile's columns are red 0-3, green 4-7, blue 8-11 and red 12-15: dx 26 is 10 into
    // the second repeat, so blue. Rows count from the bottom edge: dy 18 is 2 into the second row,
    // hence red. In the bordered sprite the middle starts at 4 and repeats after 8: dx 30 is 26
    // into it, 2 into the fourth repeat, so green.
    const Case cases[] = {
        {-120, 2, 24, Color::red()},   {-120, 6, 24, Color::green()}, {-120, 10, 24, Color::blue()},
        {-120, 18, 24, Color::red()},  {-120, 26, 24, Color::blue()}, {-120, 34, 24, Color::red()},
        {-120, 38, 24, Color::green()}, {-120, 6, 18, Color::red()},  // the second row's frame
        {80, 2, 24, Color::red()},     {80, 6, 24, Color::green()},   {80, 10, 24, Color::blue()},
        {80, 30, 24, Color::green()},  {80, 34, 24, Color::blue()},   {80, 38, 24, Color::red()},
        {80, 10, 2, Color::red()},     {80, 10, 38, Color::red()},
    };
    for (const Case& c : cases) {
        // The sprites are 40 high and centred at y = 0, so taking off 20 turns a height above the
        // bottom edge into a root coordinate.
        const Color got = shot.at(px(c.left + c.dx), py(c.dy - 20));
        EXPECT_TRUE(closeTo(got, c.expected))
            << c.left << " +" << c.dx << ", " << c.dy << ": got " << got.r << " " << got.g << " " << got.b;
    }
}

TEST(TileSpanTest, RepeatsAreCutToTheDrawnPartAndCapped)
{
    // Widget 40 long, picture 16 with no border, only the right half drawn: cells from 20 to 32 and 32 to 40.
    const std::vector<TileSpan> half = tileSpans(40, 16, 0, 0, 0.5f, 1.0f);
    ASSERT_EQ(half.size(), 2u);
    // q is a fraction of the widget and t a fraction of the picture. The drawn part starts at 20,
    // inside the cell from 16 to 32: q0 is 20 / 40 = 0.5 and t0 is (20 - 16) / 16 = 0.25. The last
    // cell has room for 8 of 16 units, so its t1 is 0.5.
    EXPECT_FLOAT_EQ(half[0].q0, 0.5f);
    EXPECT_FLOAT_EQ(half[0].t0, 0.25f);
    EXPECT_FLOAT_EQ(half[0].t1, 1.0f);
    EXPECT_FLOAT_EQ(half[1].t1, 0.5f);
    // A one-unit picture over 10,000 units makes no more than the cap, still covering the widget.
    const std::vector<TileSpan> many = tileSpans(10000, 1, 0, 0, 0, 1, 128);
    EXPECT_EQ(many.size(), 128u);
    EXPECT_FLOAT_EQ(many.back().q1, 1.0f);
    // Borders wider than the widget meet in its middle; a picture that is all border stretches nothing.
    const std::vector<TileSpan> narrow = tileSpans(6, 16, 8, 8);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_FLOAT_EQ(narrow[0].q1, 0.5f);
    EXPECT_FLOAT_EQ(narrow[1].q0, 0.5f);
    EXPECT_TRUE(tileSpans(0, 16, 0, 0).empty());
}

TEST_F(WidgetDrawingTest, AKoreanLabelDrawsInkInsideItsRectangleInItsRunColours)
{
    ASSERT_TRUE(openOffscreen());
    Label& label = add<Label>("Title", nullptr, {0, 0}, {600, 80});
    label.setFontSize(40);
    label.setOverflow(ui::Overflow::ResizeFreely);
    label.setColor(Color::blue());
    // [ff0000] starts a red run and [-] ends it, after which the label's own blue applies again.
    label.setText("[ff0000]빨간 글자[-] 파란 글자");

    const Snapshot shot = drawFrame();
    const Rect r = label.localRect();  // root space: the label sits at the root's origin
    int red = 0;
    int blue = 0;
    int outside = 0;
    float lastRedX = -1.0e9f;
    float firstBlueX = 1.0e9f;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const Color c = shot.at(x, y);
            if (isBackground(c)) {
                continue;
            }
            // The inverse of px and py, so that a pixel can be compared with the label's
            // rectangle.
            const Vector2 p{static_cast<float>(x) - Width / 2.0f, Height / 2.0f - static_cast<float>(y)};
            const bool inside = p.x >= r.xMin() - 2 && p.x <= r.xMax() + 2 && p.y >= r.yMin() - 2 && p.y <= r.yMax() + 2;
            outside += inside ? 0 : 1;
            // The strict limits keep dim glyph edges out of both colour counts; such pixels still
            // count when they lie outside.
            if (c.r > 0.5f && c.b < 0.2f) {
                ++red;
                lastRedX = std::max(lastRedX, p.x);
            } else if (c.b > 0.5f && c.r < 0.2f) {
                ++blue;
                firstBlueX = std::min(firstBlueX, p.x);
            }
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    EXPECT_LT(lastRedX, firstBlueX) << "the marked run comes first";
    EXPECT_EQ(outside, 0);
    // The layout measures with the drawn font: Hangul is not the headless metric's full em wide.
    EXPECT_NE(world().system<ui::UiSystem>().fontMetric().advance(U'빨', 40), 40.0f);
}

TEST_F(WidgetDrawingTest, AClippedPanelDrawsNothingOutsideItsRectangle)
{
    ASSERT_TRUE(openOffscreen());
    SceneObject& view = world().createObject("View", &root());
    view.transform().setLocalPosition({100, 50, 0});
    Panel& panel = view.addComponent<Panel>();
    panel.setClipping(ui::Clipping::Clip);
    // The region is 200 x 120 round the view's position (100, 50), which leaves x 0 to 200 and y
    // -10 to 110 in root space.
    panel.setBaseClipRegion({0, 0, 200, 120});
    // Covers x -120 to 380 and y -200 to 300 in root space, past the clip on each side, so the
    // clip is filled without a gap.
    sprite("Content", "Red", {30, 0}, {500, 500}, 0, &view);
    Label& text = add<Label>("Text", &view, {0, 0}, {600, 60});
    text.setText("잘려야 하는 아주 긴 글자 줄입니다 잘려야 하는 아주 긴 글자 줄입니다");
    text.setOverflow(ui::Overflow::ResizeFreely);
    text.setColor(Color::green());

    const Snapshot shot = drawFrame();
    int inside = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (isBackground(shot.at(x, y))) {
                continue;
            }
            const bool in = x >= px(0) && x < px(200) && y >= py(110) && y < py(-10);
            ASSERT_TRUE(in) << "drawn outside the clip at " << x << ", " << y;
            ++inside;
        }
    }
    // Red picture and green text both count as drawn, so the total is the clip's whole area,
    // 24,000 pixels; fewer would mean that too much was cut.
    EXPECT_EQ(inside, 200 * 120);
}

TEST_F(WidgetDrawingTest, ATextureWithoutAPictureIsAPlaceholderAndAPictureFromOutsideTheAssetsIsRefused)
{
    ASSERT_TRUE(openOffscreen());
    add<ui::TextureWidget>("Banner", nullptr, {0, 200}, {300, 100}).setTextureName("Event_Banner");
    // Names are looked up under the assets folder only.
    add<ui::TextureWidget>("Escape", nullptr, {0, -200}, {300, 100}).setTextureName("../../Test/Red");
    const Snapshot shot = drawFrame();
    EXPECT_TRUE(closeTo(shot.at(px(-120), py(200 + 30)), nameColor("Event_Banner")));
    EXPECT_TRUE(closeTo(shot.at(px(-120), py(-200 + 30)), nameColor("../../Test/Red")));
}

TEST(PlaceholderTextTest, KeepsTheLastTwoPartsOfTheName)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // The last case has just two parts but 23 characters, so its length is cut as well and the
    // last 12 stay; button02_on, with 11, passes whole.
    const Case cases[] = {
        {"Popup_Button_OK", "Button_OK"},
        {"White", "White"},
        {"ch_hero_button02_on", "button02_on"},
        {"very_longspritenamepart", "ritenamepart"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WidgetPainter::PlaceholderText(c.name), c.text) << c.name;
    }
}

class WindowFailureTest : public RenderFixture {};

TEST_F(WindowFailureTest, AMissingFontIsOneLogLineAndTheGameGoesOnHeadless)
{
    WindowSettings s = offscreenSettings();
    s.fontFile.clear();
    EXPECT_FALSE(window().open(s));
    EXPECT_FALSE(window().isOpen());
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("font"), std::string::npos);

    world().settings().set(FontSetting, (assets_.path() / "missing.ttf").string());
    EXPECT_TRUE(findKoreanFont(world().settings()).empty()) << "a named font that is missing is no font";

    add<Label>("Text", nullptr, {0, 0}, {100, 40}).setText("글자");
    stepFrames(3);
    // Without a window a Hangul syllable is a full em wide, 20 units at size 20; another width
    // would mean the failed open had replaced the metric.
    EXPECT_EQ(world().system<ui::UiSystem>().fontMetric().advance(U'글', 20), 20.0f) << "headless metric kept";
    EXPECT_TRUE(window().snapshot().argb.empty());
}

TEST_F(WindowFailureTest, NoDisplayIsOneLogLineAndTheGameGoesOnHeadless)
{
    // Copied into a string because the setenv below may invalidate the pointer from getenv.
    const std::string before = std::getenv("SDL_VIDEODRIVER") != nullptr ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    WindowSettings s = offscreenSettings();
    s.offscreen = false;
    const bool opened = window().open(s);
    // Put back before the assertion below, which leaves the function when it fails and would pass
    // the bad driver on to later tests in the process.
    setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    EXPECT_FALSE(opened);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("running headless"), std::string::npos);
    stepFrames(3);
    EXPECT_EQ(world().clock().frameCount(), 3);
}

}  // namespace
}  // namespace engine::render::testing
