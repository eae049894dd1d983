// The world through the main camera: ground triangles, lit capsules in depth order, the widgets over them;
// and the client's display modes.

#include <SDL_image.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/camera/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/ClientWindow.h"
#include "engine/render/Geometry.h"
#include "engine/ui/Sprite.h"

namespace engine::render::testing {
namespace {

// Draws a small world through the main camera and judges it by sampled pixels, then checks the
// client's display modes, options and frame statistics. The first fixture builds the camera and
// the ground in its constructor; tests add capsules with body, draw a frame and find the pixel of
// a world point with pixelOf. The colour expected of a body comes from the name of its layer, so
// names and layers belong together. The ClientWindow tests leave opening the window to the client,
// which acts on its options, and run steps the frames.
constexpr int HeroLayer = 13;
constexpr int MonsterLayer = 10;
const Color Sky{0.1f, 0.2f, 0.6f, 1.0f};

class WorldDrawingTest : public RenderFixture {
protected:
    WorldDrawingTest()
    {
        world().layers().setName(HeroLayer, "PcCollider");
        world().layers().setName(MonsterLayer, "MonsterCollider");
        SceneObject& cam = world().createObject("Main Camera");
        cam.setTag(Camera::MainCameraTag);
        cam.transform().setPosition({0, 10, -10});
        // From (0, 10, -10) a pitch of 45 degrees looks straight at the origin, where the hero is
        // placed.
        cam.transform().setEulerAngles({45, 0, 0});
        camera = &cam.addComponent<Camera>();
        camera->setBackgroundColor(Sky);
        // A 20 x 20 ground facing up.
        SceneObject& ground = world().createObject("Ground");
        // The first triangle's edges (0, 0, 20) and (20, 0, 20) have the cross product (0, 400,
        // 0), a normal pointing up; the reverse order would turn the ground face down.
        ground.addComponent<MeshCollider>(std::vector<Vector3>{{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}},
                                          std::vector<int>{0, 1, 2, 0, 2, 3});
    }

    CapsuleCollider& body(const std::string& name, int layer, Vector3 at)
    {
        SceneObject& o = world().createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        return o.addComponent<CapsuleCollider>(0.5f, 2.0f);
    }
    /// The pixel a world point is drawn at (x from the left, y from the top).
    std::pair<int, int> pixelOf(Vector3 p) const
    {
        const Vector3 s = camera->WorldToScreenPoint(p);
        // Screen points count y from the bottom and pictures count rows from the top, so y = 0
        // becomes row 1279.
        return {static_cast<int>(s.x), Height - 1 - static_cast<int>(s.y)};
    }
    /// Distance between colours' hues, ignoring brightness (the lighting scales them).
    static float hueDistance(Color a, Color b)
    {
        // Channels become shares of their sum, so (0.4, 0.2, 0.2) and (0.2, 0.1, 0.1) come out
        // nearly equal. The small addend keeps black from dividing by zero.
        const float sa = a.r + a.g + a.b + 1e-4f;
        const float sb = b.r + b.g + b.b + 1e-4f;
        return std::fabs(a.r / sa - b.r / sb) + std::fabs(a.g / sa - b.g / sb) + std::fabs(a.b / sa - b.b / sb);
    }

    Camera* camera = nullptr;
};

TEST_F(WorldDrawingTest, GroundAndBodiesAreDrawnThroughTheMainCameraNearestOnTop)
{
    ASSERT_TRUE(openOffscreen());
    body("Hero", HeroLayer, {0, 1, 0});
    body("Monster", MonsterLayer, {0, 1, 3});  // behind the hero, partly covered
    const Snapshot shot = drawFrame();

    EXPECT_TRUE(closeTo(shot.at(Width / 2, 2), Sky)) << "above the ground is the camera's background";
    const auto [gx, gy] = pixelOf({2, 0, -4});
    const Color ground = shot.at(gx, gy);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    const Color hero = nameColor("PcCollider");
    const Color monster = nameColor("MonsterCollider");
    const auto [hx, hy] = pixelOf({0, 1, 0});
    const Color atHero = shot.at(hx, hy);
    EXPECT_LT(hueDistance(atHero, hero), hueDistance(atHero, monster)) << "the nearer body covers the farther";
    // Near the monster's top, where the line of sight clears the hero: falling from 10 at z = -10
    // to 1.9 at z = 3, it is about 3.8 high at z = 0, above the hero's 2.
    const auto [mx, my] = pixelOf({0, 1.9f, 3});
    const Color atMonster = shot.at(mx, my);
    EXPECT_LT(hueDistance(atMonster, monster), hueDistance(atMonster, hero));

    // Lit from one side: the body's two flanks differ in brightness.
    const auto [lx, ly] = pixelOf({-0.4f, 1, 0});
    const auto [rx, ry] = pixelOf({0.4f, 1, 0});
    const Color left = shot.at(lx, ly);
    const Color right = shot.at(rx, ry);
    // Both points are 0.4 from the axis, within the radius of 0.5; without directional light the
    // two sums would be the same.
    EXPECT_GT(std::fabs((left.r + left.g + left.b) - (right.r + right.g + right.b)), 0.1f);
}

TEST_F(WorldDrawingTest, WidgetsDrawOverTheWorldAndCulledLayersAreNotDrawn)
{
    ASSERT_TRUE(openOffscreen());
    body("Hero", HeroLayer, {0, 1, 0});
    // Clears bit 13 alone, so the ground's layer stays visible.
    camera->setCullingMask(~(1 << HeroLayer));
    const auto [hx, hy] = pixelOf({0, 1, 0});
    // Turns the hero's pixel back into root space and goes 40 units up. The bar is 12 high, so its
    // lower edge stays 34 pixels above the hero's sample.
    const Vector2 above{static_cast<float>(hx) - Width / 2.0f, Height / 2.0f - static_cast<float>(hy) + 40};
    add<ui::Sprite>("HpBar", nullptr, above, {80, 12}).setSpriteName("Red");
    const Snapshot shot = drawFrame();
    const Color atHero = shot.at(hx, hy);
    EXPECT_GT(atHero.g, atHero.r) << "culled: the ground shows where the hero stands";
    EXPECT_TRUE(closeTo(shot.at(hx, hy - 40), Color::red())) << "the bar is drawn over the world";
}

class ClientWindowTest : public RenderFixture {};

TEST_F(ClientWindowTest, AScreenshotRunsTheFramesAndWritesThePicture)
{
    add<ui::Sprite>("Picture", nullptr, {0, 0}, {200, 200}).setSpriteName("Red");
    ClientOptions options;
    options.screenshot = assets_.path() / "shot.png";
    options.frames = 3;
    ClientWindow client(world(), options);
    ASSERT_TRUE(client.drawing());
    EXPECT_EQ(client.run(), 3);
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(world().clock().mode(), ClockMode::Manual) << "screenshots are deterministic";

    SDL_Surface* png = IMG_Load(options.screenshot.string().c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, Width);
    EXPECT_EQ(argb->h, Height);
    const auto* pixels = static_cast<const Uint32*>(argb->pixels);
    // The pitch is in bytes and may exceed the row's pixels, so a quarter of it is the step
    // between rows; the mask drops the alpha.
    EXPECT_EQ(pixels[(Height / 2) * (argb->pitch / 4) + Width / 2] & 0xffffffu, 0xff0000u);
    EXPECT_EQ(pixels[10 * (argb->pitch / 4) + 10] & 0xffffffu, 0x000000u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
}

TEST_F(ClientWindowTest, AScreenshotThatCannotBeWrittenFailsTheProgram)
{
    ClientOptions options;
    options.screenshot = assets_.path() / "no-such-folder" / "shot.png";
    ClientWindow client(world(), options);
    // One frame runs, as no count was asked for; the failed write shows in the exit code and the
    // log, not in this number.
    EXPECT_EQ(client.run(), 1);
    EXPECT_EQ(client.exitCode(), 1);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("not written"), std::string::npos);
}

TEST_F(ClientWindowTest, HeadlessRunsTheDefaultFramesWithoutDrawing)
{
    ClientOptions options;
    options.headless = true;
    ClientWindow client(world(), options);
    EXPECT_FALSE(client.drawing());
    EXPECT_EQ(client.run(), 600);
    EXPECT_EQ(world().findSystem<GameWindow>(), nullptr);
}

TEST_F(ClientWindowTest, FrameStatsTimeEveryFrameOfTheRun)
{
    ClientOptions options;
    options.headless = true;
    options.frames = 4;
    bool valid = true;
    char name[] = "game_client";
    char flag[] = "--frame-stats";
    char* argv[] = {name, flag};
    int i = 1;
    ASSERT_TRUE(options.parse(2, argv, i, valid));
    ClientWindow client(world(), options);
    EXPECT_EQ(client.run(), 4);
    EXPECT_EQ(client.frameMilliseconds().size(), 4u);
}

TEST(FrameStatsTest, MeanNearestRankPercentileAndLongest)
{
    EXPECT_EQ(FrameStatsLine({}), "frame time: no frames");
    EXPECT_EQ(FrameStatsLine({2.0}), "frame time over 1 frames: mean 2.000 ms, 95th percentile 2.000 ms, longest 2.000 ms");
    // Of 20 frames the 19th shortest is the 95th percentile; one long frame shows in the mean and the longest only.
    std::vector<double> twenty(19, 1.0);
    // Put first, so the longest cannot simply be read off the end of the list. The mean is (41 +
    // 19) / 20 = 3, and 0.95 * 20 gives rank 19, still a 1.0.
    twenty.insert(twenty.begin(), 41.0);
    EXPECT_EQ(FrameStatsLine(twenty), "frame time over 20 frames: mean 3.000 ms, 95th percentile 1.000 ms, longest 41.000 ms");
    // Of 21 the 20th: two long frames reach it.
    std::vector<double> twentyOne(19, 1.0);
    twentyOne.push_back(5.0);
    twentyOne.push_back(5.0);
    // 0.95 * 21 = 19.95 rounds up to rank 20, the first 5.0; the mean is 29 / 21.
    EXPECT_EQ(FrameStatsLine(twentyOne),
              "frame time over 21 frames: mean 1.381 ms, 95th percentile 5.000 ms, longest 5.000 ms");
}

TEST(ClientOptionsTest, ParsesTheDisplayArguments)
{
    struct Case {
        std::vector<std::string> args;
        bool valid;
        bool headless;
        std::string screenshot;
        int frames;
    };
    // frames stays -1 when it is not given or cannot be read, which keeps that apart from a valid
    // 0.
    const Case cases[] = {
        {{}, true, false, "", -1},
        {{"--headless"}, true, true, "", -1},
        {{"--screenshot", "a.png", "--frames", "5"}, true, false, "a.png", 5},
        {{"--frames", "0"}, true, false, "", 0},
        {{"--frames", "-3"}, false, false, "", -1},
        {{"--frames", "7x"}, false, false, "", -1},
        {{"--frames"}, false, false, "", -1},
        {{"--screenshot"}, false, false, "", -1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> store{"game_client"};
        store.insert(store.end(), c.args.begin(), c.args.end());
        // Holds pointers into store, so store is filled before this and left unchanged while they
        // are in use.
        std::vector<char*> argv;
        for (auto& s : store) {
            argv.push_back(s.data());
        }
        ClientOptions o;
        bool valid = true;
        // parse moves i past a value it takes, so the four arguments of the third case need two
        // calls. A bad value still returns true: the argument was recognised, and valid carries
        // the error.
        for (int i = 1; i < static_cast<int>(argv.size()); ++i) {
            EXPECT_TRUE(o.parse(static_cast<int>(argv.size()), argv.data(), i, valid));
        }
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(valid, c.valid) << shown;
        EXPECT_EQ(o.headless, c.headless) << shown;
        EXPECT_EQ(o.screenshot.string(), c.screenshot) << shown;
        EXPECT_EQ(o.frames, c.frames) << shown;
    }
    ClientOptions o;
    bool valid = true;
    std::string other = "--other";
    char* argv[] = {other.data(), other.data()};
    int i = 1;
    // An argument that parse does not know gives false and leaves valid alone, so the caller can
    // tell it from a bad value.
    EXPECT_FALSE(o.parse(2, argv, i, valid));
    EXPECT_TRUE(valid);
}

}  // namespace
}  // namespace engine::render::testing
