// The window: one frame of a full HUD-like widget layout over a wave of 45 monster capsules, drawn with the
// software renderer off screen at 720 x 1280; and the start-up load of the shipped UI atlases.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "WidgetBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/GameWindow.h"
#include "engine/render/TtfText.h"
#include "engine/render/WidgetPainter.h"
#include "engine/ui/AtlasLibrary.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

using engine::ui::bench::makeRoot;
using engine::ui::bench::widget;

// Depth 5 lies above the sprites of the HUD, which use 0 to 2, so a text shares a panel with its
// icon without a depth of its own. The returned reference is to a component held by the world.
Label& label(World& world, SceneObject& parent, const std::string& name, Vector2 pos, const std::string& text, int size)
{
    Label& l = widget<Label>(world, parent, name, pos, {200, 40}, 5);
    l.setOverflow(Overflow::ResizeFreely);
    l.setFontSize(size);
    l.setText(text);
    return l;
}

/// The map, a wave of 45 monsters and three heroes, with a camera above them.
void buildWorld(World& world)
{
    SceneObject& cam = world.createObject("Main Camera");
    cam.setTag(Camera::MainCameraTag);
    cam.transform().setPosition({0, 14, -12});
    cam.transform().setEulerAngles({50, 0, 0});
    cam.addComponent<Camera>();
    // One flat quad of 40 x 40 made of two triangles that share the diagonal from corner 0 to
    // corner 2.
    world.createObject("Ground").addComponent<MeshCollider>(
        std::vector<Vector3>{{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}}, std::vector<int>{0, 1, 2, 0, 2, 3});
    for (int i = 0; i < 8; ++i) {
        SceneObject& wall = world.createObject("Wall" + std::to_string(i));
        // Eight walls in a row at z = 12, with x from -14 to 14 in steps of 4.
        wall.transform().setPosition({-14.0f + 4.0f * static_cast<float>(i), 1, 12});
        wall.addComponent<BoxCollider>(Vector3{2, 2, 1});
    }
    for (int i = 0; i < 45; ++i) {
        SceneObject& m = world.createObject("Monster" + std::to_string(i));
        m.setLayer(10);
        // Nine columns and five rows, 2 apart: the remainder picks the column and the quotient the
        // row. Monster 0 stands at x = -8, z = 0 and monster 44 at x = 8, z = 8.
        m.transform().setPosition({-8.0f + 2.0f * static_cast<float>(i % 9), 1, 2.0f * static_cast<float>(i / 9)});
        m.addComponent<CapsuleCollider>(0.4f, 1.8f);
    }
    for (int i = 0; i < 3; ++i) {
        SceneObject& h = world.createObject("Hero" + std::to_string(i));
        h.setLayer(13);
        h.transform().setPosition({-2.0f + 2.0f * static_cast<float>(i), 1, -4});
        h.addComponent<CapsuleCollider>(0.5f, 2.0f);
    }
}

/// A HUD: top bar with currencies, stage title, party portraits, six skill buttons with cool-down fills,
/// the toggles, a chat line and 48 HP bars (back and fill) with level labels.
std::vector<Label*> buildHud(World& world)
{
    SceneObject& root = makeRoot(world);
    SceneObject& hud = world.createObject("InGameUIMgr", &root);
    hud.addComponent<Panel>().setDepth(10);
    // Collects the ten labels that the benchmark rewrites each frame: four currencies and six
    // cool-down texts. The other labels keep the text they are given here.
    std::vector<Label*> changing;
    widget<Sprite>(world, hud, "TopBar", {0, 600}, {720, 80}, 0).setSpriteName("Notice_Bar");
    for (int i = 0; i < 4; ++i) {
        const float x = -300.0f + 160.0f * static_cast<float>(i);
        widget<Sprite>(world, hud, "CurrencyIcon" + std::to_string(i), {x, 600}, {40, 40}, 1).setSpriteName("icon_gold");
        changing.push_back(&label(world, hud, "Currency" + std::to_string(i), {x + 70, 600}, "1.23A", 24));
    }
    label(world, hud, "Stage", {0, 530}, "[ffe400]1-3[-] 어둠의 숲 3 / 15", 28);
    for (int i = 0; i < 3; ++i) {
        const float x = -300.0f + 110.0f * static_cast<float>(i);
        widget<Sprite>(world, hud, "Portrait" + std::to_string(i), {x, -420}, {96, 96}, 1).setSpriteName("ch_frame03");
        label(world, hud, "PortraitLv" + std::to_string(i), {x, -480}, "Lv.120", 20);
    }
    for (int i = 0; i < 6; ++i) {
        const float x = -250.0f + 100.0f * static_cast<float>(i);
        widget<Sprite>(world, hud, "Skill" + std::to_string(i), {x, -560}, {88, 88}, 1).setSpriteName("skill_icon01");
        // Shares the place and size of its skill icon at depth 2 against the icon's 1, so the
        // shade covers the icon. The cool-down text at depth 5 lies above both.
        Sprite& cool = widget<Sprite>(world, hud, "Cool" + std::to_string(i), {x, -560}, {88, 88}, 2);
        cool.setSpriteName("White");
        cool.setType(SpriteType::Filled);
        // Fills run from 0 for the first skill to 0.75 for the sixth, so the frame holds an empty
        // fill as well as several partial ones.
        cool.setFillAmount(0.15f * static_cast<float>(i));
        cool.setColor({0, 0, 0, 0.6f});
        changing.push_back(&label(world, hud, "CoolText" + std::to_string(i), {x, -560}, "3.5", 22));
    }
    widget<Sprite>(world, hud, "AutoSkill", {300, -420}, {80, 80}, 1).setSpriteName("Toggle_Auto_on");
    widget<Sprite>(world, hud, "StageLoop", {300, -330}, {80, 80}, 1).setSpriteName("Toggle_Loop_off");
    widget<Sprite>(world, hud, "ChatBack", {0, -340}, {460, 48}, 1).setSpriteName("Chat_Frame");
    label(world, hud, "ChatLine", {0, -340}, "[00ff00][전체][-] 용사123: 오늘 보스 너무 세네요", 20);
    SceneObject& bars = world.createObject("HpBars", &root);
    // The bars get a panel of their own at depth 5, below the HUD's 10, so the two groups are
    // ordered by panel whatever depths their widgets have.
    bars.addComponent<Panel>().setDepth(5);
    for (int i = 0; i < 48; ++i) {
        // Nine bars a row, 75 apart, with rows 60 apart. 48 bars make five full rows and a sixth
        // of three: the last one, 47, sits at x = -150, y = -100.
        const Vector2 at(-300.0f + 75.0f * static_cast<float>(i % 9), 200.0f - 60.0f * static_cast<float>(i / 9));
        widget<Sprite>(world, bars, "HpBack" + std::to_string(i), at, {60, 8}, 0).setSpriteName("Hp_Back");
        // Two units smaller than the back each way, which leaves a border of one unit around a
        // full bar.
        Sprite& fill = widget<Sprite>(world, bars, "HpFill" + std::to_string(i), at, {58, 6}, 1);
        fill.setSpriteName("Hp_Fill");
        fill.setType(SpriteType::Filled);
        fill.setFillDirection(FillDirection::Horizontal);
        // From 0.3 to 0.77 in steps of 0.01, so each bar has a different fill.
        fill.setFillAmount(0.3f + 0.01f * static_cast<float>(i));
        label(world, bars, "HpLv" + std::to_string(i), {at.x, at.y + 14}, "Lv." + std::to_string(100 + i), 14);
    }
    return changing;
}

/// Frame time of layout and drawing: each frame changes the currency and cool-down texts, as a fight does.
void BM_FullHudOver45MonstersSoftwareRenderer(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    buildWorld(world);
    // The pointers are to labels owned by the world, which outlives the loop that uses them.
    std::vector<Label*> changing = buildHud(world);
    render::WindowSettings settings;
    settings.offscreen = true;
    settings.fontFile = render::findKoreanFont(world.settings());
    // Without a window there would be nothing to draw and the time would mislead, so the run is
    // marked as an error and left before the measured loop.
    if (!world.system<render::GameWindow>().open(settings)) {
        state.SkipWithError("no software renderer or no Korean font");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < changing.size(); ++i) {
            // The digit after the point follows the frame number, so each label gets a text that
            // differs from its last one. In frame 1 the third label (i = 2) shows (1 + 14) % 100
            // and 1 % 10, which is "15.1".
            changing[i]->setText(std::to_string((frame + static_cast<int>(i) * 7) % 100) + "." + std::to_string(frame % 10));
        }
        world.step();
    }
    state.counters["widgets"] = world.system<UiSystem>().widgetCount();
}
BENCHMARK(BM_FullHudOver45MonstersSoftwareRenderer)->Unit(benchmark::kMillisecond);

/// Cost of the whole art: the atlas description parsed and every atlas picture decoded into a texture of
/// a software renderer (the window decodes each when a sprite of it is first drawn).
void BM_LoadShippedAtlasesAtStartUp(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    World world(engine::testing::testWorldOptions(folder.path()));
    // The description is read once, outside the loop, so the measured time holds its parsing but
    // not the reading of this file.
    const auto text = world.resources().loadText(AtlasLibrary::AtlasFile);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    // A surface that could not be made leaves the renderer null too, so the check below needs to
    // test only the renderer and the text.
    SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!text || renderer == nullptr) {
        state.SkipWithError("no atlas description or no software renderer");
        return;
    }
    int pictures = 0;
    for (auto _ : state) {
        // A new library and a new painter for each pass, so no pass can reuse what an earlier one
        // parsed or decoded. Both are destroyed at the end of the pass, inside the measured time
        // and while the renderer still exists.
        AtlasLibrary atlases;
        atlases.loadJson(*text, world.log());
        render::WidgetPainter painter(renderer, world.resources().assetsFolder(), nullptr, world.log());
        pictures = painter.loadAtlasPictures(atlases);
        benchmark::DoNotOptimize(pictures);
    }
    // The count from the last pass, since each pass overwrites it.
    state.counters["atlases"] = pictures;
    // The renderer goes first because it draws into the surface. A software renderer does not own
    // its target, so the surface has to be freed separately.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_LoadShippedAtlasesAtStartUp)->Unit(benchmark::kMillisecond);

}  // namespace

