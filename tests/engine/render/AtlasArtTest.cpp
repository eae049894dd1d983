// Sprites drawn from atlas pictures: a sprite shows its own rectangle of the sheet (plain and nine-sliced),
// a rectangle outside the sheet falls back to the placeholder with one warning, cards of the shipped atlases
// show their icons, and a world sprite shows its icon above a body.

#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "RenderFixture.h"
#include "engine/camera/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Geometry.h"
#include "engine/ui/AtlasLibrary.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRenderer2D.h"

namespace engine::render::testing {
namespace {

using ui::Sprite;

/// The colour's distance from another, summed over the channels.
float distance(Color a, Color b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class AtlasSheetTest : public RenderFixture {
protected:
    AtlasSheetTest()
    {
        // A 32 x 16 sheet: its left half red, its right half green.
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 255, 0, 0, 255));
        SDL_Rect right{16, 0, 16, 16};
        SDL_FillRect(sheet, &right, SDL_MapRGBA(sheet->format, 0, 255, 0, 255));
        IMG_SavePNG(sheet, (assets_.path() / "ui" / "Sheet.png").string().c_str());
        SDL_FreeSurface(sheet);
        std::ofstream(assets_.path() / "ui" / "atlases.json") << R"({"atlases": [{"name": "Sheet", "picture": "Sheet.png",
            "sprites": {"L": {"size": [16, 16], "rect": [0, 0, 16, 16]},
                        "R": {"size": [16, 16], "border": [4, 4, 4, 4], "rect": [16, 0, 16, 16]},
                        "Out": {"size": [16, 16], "rect": [24, 0, 16, 16]}}}]})";
    }
};

TEST_F(AtlasSheetTest, ASpriteShowsOnlyItsRectangleOfTheSheet)
{
    ASSERT_TRUE(openOffscreen());
    add<Sprite>("Left", nullptr, {-200, 0}, {100, 100}).setSpriteName("L");
    add<Sprite>("Right", nullptr, {0, 0}, {100, 100}).setSpriteName("R");
    Sprite& sliced = add<Sprite>("Sliced", nullptr, {200, 0}, {160, 60});
    sliced.setSpriteName("R");
    sliced.setType(ui::SpriteType::Sliced);
    add<Sprite>("Outside", nullptr, {0, -300}, {100, 100}).setSpriteName("Out");
    const Snapshot shot = drawFrame();
    struct Case {
        const char* what;
        float x, y;
        Color expected;
    };
    const Case cases[] = {
        {"left rectangle", -200, 0, Color::red()},
        {"left rectangle near its right edge", -200 + 48, 0, Color::red()},
        {"right rectangle", 0, 0, Color::green()},
        {"right rectangle near its left edge", -48, 0, Color::green()},
        {"sliced: left border cell", 200 - 78, 0, Color::green()},
        {"sliced: middle", 200, 0, Color::green()},
        {"sliced: right border cell", 200 + 78, 28, Color::green()},
        {"outside the sheet: placeholder (off its label)", -35, -300 - 35, nameColor("Out")},
    };
    for (const Case& c : cases) {
        const Color got = shot.at(px(c.x), py(c.y));
        EXPECT_TRUE(closeTo(got, c.expected, 5.0f / 255.0f))
            << c.what << ": got " << got.r << " " << got.g << " " << got.b;
    }
    drawFrame();
    int warnings = 0;
    for (const std::string& line : logLines(LogKind::Warning)) {
        warnings += line.find("\"Out\" lies outside the picture") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(AtlasSheetTest, AMalformedPictureOrRectangleRefusesTheDocument)
{
    ui::AtlasLibrary library;
    EXPECT_FALSE(library.loadJson(R"({"atlases": [{"name": "A", "picture": 3, "sprites": {}}]})", world().log()));
    EXPECT_FALSE(library.loadJson(
        R"({"atlases": [{"name": "A", "sprites": {"x": {"size": [4, 4], "rect": [0, 0, -1, 4]}}}]})", world().log()));
    EXPECT_FALSE(library.loadJson(
        R"({"atlases": [{"name": "A", "sprites": {"x": {"size": [4, 4], "rect": [0, 0, 4]}}}]})", world().log()));
    EXPECT_TRUE(library.all().empty());
    EXPECT_EQ(errorLines().size(), 3u);
}

/// The shipped atlases (assets/ui of the source tree).
class ShippedArtTest : public RenderFixture {
protected:
    ShippedArtTest() { world().resources().setAssetsFolder(std::filesystem::path(GAME_SOURCE_DIR) / "assets"); }

    /// Writes the picture to $GAME_ART_SCREENSHOTS/<name>.png when that folder is set (to look at the art).
    static void saveWhenAsked(const Snapshot& shot, const std::string& name)
    {
        if (const char* folder = std::getenv("GAME_ART_SCREENSHOTS"); folder != nullptr && *folder != '\0') {
            shot.savePng(std::filesystem::path(folder) / (name + ".png"));
        }
    }

    /// A card: a frame, an icon of `iconSize` at its top and a label under it; returns the icon.
    Sprite& card(const std::string& name, const std::string& icon, Vector2 at, float iconSize = 100)
    {
        Sprite& frame = add<Sprite>(name, nullptr, at, {150, 190}, 0);
        frame.setSpriteName("Card_Frame");
        frame.setType(ui::SpriteType::Sliced);
        Sprite& s = add<Sprite>(name + "_Icon", &frame.gameObject(), {0, 20}, {iconSize, iconSize}, 1);
        s.setSpriteName(icon);
        ui::Label& label = add<ui::Label>(name + "_Name", &frame.gameObject(), {0, -70}, {140, 30}, 2);
        label.setFontSize(18);
        label.setText(icon);
        return s;
    }
};

TEST_F(ShippedArtTest, CardsOfRealSpriteNamesShowTheirIconsNotPlaceholders)
{
    ASSERT_TRUE(openOffscreen());
    // A hero page's and a draw tab's cards: hero faces, weapons, symbols, relics, boxes, currencies, tickets.
    const char* icons[] = {"Archer",         "Avelyn",           "Bow_Wooden",       "LSword_Katana",
                           "Symbol_S_3",     "Relic_HP",         "Icon_WeaponBox_S", "Icon_HeroBox_4",
                           "Inven_HeroCard", "icon04",           "icon02",           "Monster_BoneDragonBoss"};
    std::vector<std::pair<std::string, Vector2>> placed;
    for (int i = 0; i < 12; ++i) {
        const Vector2 at{-240.0f + 160.0f * static_cast<float>(i % 4), 400.0f - 220.0f * static_cast<float>(i / 4)};
        card("Card" + std::to_string(i), icons[i], at);
        placed.emplace_back(icons[i], Vector2{at.x, at.y + 20});
    }
    // A tab row: its on and off states differ.
    add<Sprite>("TabOn", nullptr, {-100, -300}, {150, 70}).setSpriteName("Tab_On");
    add<Sprite>("TabOff", nullptr, {100, -300}, {150, 70}).setSpriteName("Tab_Off");
    const Snapshot shot = drawFrame();
    saveWhenAsked(shot, "cards");
    const Color background = Color::black();
    for (const auto& [name, centre] : placed) {
        // Five points across the icon's rectangle: none is the placeholder's colour or the background.
        int painted = 0;
        for (const Vector2 d : {Vector2{0, 0}, Vector2{-30, -30}, Vector2{30, -30}, Vector2{-30, 30}, Vector2{30, 30}}) {
            const Color got = shot.at(px(centre.x + d.x), py(centre.y + d.y));
            EXPECT_GT(distance(got, nameColor(name)), 0.06f) << name << " looks like its placeholder";
            painted += distance(got, background) > 0.1f ? 1 : 0;
        }
        EXPECT_EQ(painted, 5) << name << " shows the background inside its icon";
    }
    EXPECT_GT(distance(shot.at(px(-100), py(-300)), shot.at(px(100), py(-300))), 0.2f) << "tab states look alike";
    for (const std::string& line : logLines(LogKind::Warning)) {
        EXPECT_EQ(line.find("drawn as a placeholder"), std::string::npos) << line;
    }
}

TEST_F(ShippedArtTest, AMonsterKindsIconIsDrawnAboveItsBody)
{
    SceneObject& cam = world().createObject("Main Camera");
    cam.setTag(Camera::MainCameraTag);
    cam.transform().setPosition({0, 10, -10});
    cam.transform().setEulerAngles({45, 0, 0});
    Camera& camera = cam.addComponent<Camera>();
    camera.setBackgroundColor(Color::black());
    ASSERT_TRUE(openOffscreen());
    SceneObject& body = world().createObject("Badger");
    body.transform().setPosition({0, 1, 0});
    body.addComponent<CapsuleCollider>(0.5f, 2.0f);
    SceneObject& icon = world().createObject("KindIcon", &body);
    icon.transform().setLocalPosition({0, 1.8f, 0});
    icon.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    icon.addComponent<ui::SpriteRenderer2D>().setSpriteName("Monster_Badger");
    const Snapshot shot = drawFrame();
    saveWhenAsked(shot, "world");
    const Vector3 s = camera.WorldToScreenPoint(icon.transform().position());
    const int x = static_cast<int>(s.x);
    const int y = Height - 1 - static_cast<int>(s.y);
    // The icon's card is the dark blue-grey plate of an ordinary kind, over a black sky.
    const Color corner = shot.at(x - 35, y - 35);
    EXPECT_GT(corner.b, corner.r) << "plate colour expected near the icon's corner";
    EXPECT_GT(distance(shot.at(x, y), Color::black()), 0.3f);
    EXPECT_GT(distance(shot.at(x, y), nameColor("Monster_Badger")), 0.06f);
    icon.setActive(false);
    const Snapshot without = drawFrame();
    EXPECT_GT(distance(shot.at(x - 35, y - 35), without.at(x - 35, y - 35)), 0.1f) << "inactive: not drawn";
}

}  // namespace
}  // namespace engine::render::testing
