/*
 * Checks the order of a scene change behind a full-screen cover, and which objects survive it.
 * SceneLoadManager raises the cover and starts the load from a routine, while FadeInOut keeps the
 * cover opaque until Start_Fade is called. The last test follows the log hook from its
 * installation through two loads.
 */
#include <gtest/gtest.h>

#include "engine/testing/WorldTest.h"
#include "framework/ErrorLogHookManager.h"
#include "framework/FadeInOut.h"
#include "framework/LogManager.h"
#include "framework/SceneLoadManager.h"

namespace {

class SceneLoadManagerTest : public engine::testing::WorldTest {
protected:
    SceneLoadManagerTest()
    {
        // The builders run when their scene is loaded, so the managers do not exist before that.
        // SceneLoadManager goes away with Splash, while LogManager is still found in InGame.
        world().registerScene("Splash", [](engine::Scene&) {
            engine::World& w = engine::World::current();
            w.createObject("SceneLoadManager").addComponent<SceneLoadManager>();
            w.createObject("LogManager").addComponent<LogManager>();
        });
        world().registerScene("InGame", [](engine::Scene&) { engine::World::current().createObject("Driver"); });
    }

    float coverAlpha() { return FadeInOut::Instance()->m_Panel->alpha(); }
    bool coverShown() { return FadeInOut::Instance()->gameObject().activeInHierarchy(); }
};

TEST_F(SceneLoadManagerTest, CoverGoesUpThenOneFrameThenTheLoadBegins)
{
    world().loadScene("Splash");
    ASSERT_NE(SceneLoadManager::Instance(), nullptr);

    SceneLoadManager::Instance()->LoadScene(eScene::InGame);
    EXPECT_TRUE(coverShown());
    EXPECT_FLOAT_EQ(coverAlpha(), 1.0f);

    // Stays at -1 if the load never happens, which cannot equal start + 2. The listener is added
    // after the request but before any frame is stepped, so it cannot miss the load.
    int loadedAtFrame = -1;
    world().onSceneLoaded([&](engine::Scene& scene, engine::LoadSceneMode) {
        if (scene.name() == "InGame") {
            loadedAtFrame = static_cast<int>(world().clock().frameCount());
        }
    });
    const int start = static_cast<int>(world().clock().frameCount());
    stepFrames(3);

    // The routine resumes in the next frame and asks for the load; the load is done a frame later.
    EXPECT_EQ(loadedAtFrame, start + 2);
    EXPECT_EQ(world().sceneByName("Splash"), nullptr);
    EXPECT_EQ(SceneLoadManager::Instance(), nullptr);
    EXPECT_NE(world().find("Driver"), nullptr);
    EXPECT_NE(world().find("LogManager"), nullptr);  // kept across the load
}

TEST_F(SceneLoadManagerTest, CoverHoldsUntilStartFadeThenClearsOverOneSecond)
{
    world().loadScene("Splash");
    SceneLoadManager::Instance()->LoadScene(eScene::InGame);
    stepSeconds(5.0);
    ASSERT_NE(world().sceneByName("InGame"), nullptr);
    EXPECT_TRUE(coverShown());
    EXPECT_FLOAT_EQ(coverAlpha(), 1.0f);

    FadeInOut::Instance()->Start_Fade();
    stepSeconds(0.5);
    // The fade is linear over one second; the tolerance of 0.02 leaves room for one frame of 1/60
    // s, about 0.017.
    EXPECT_NEAR(coverAlpha(), 0.5f, 0.02f);
    stepSeconds(0.5);
    stepFrames(2);
    EXPECT_FALSE(coverShown());
}

TEST_F(SceneLoadManagerTest, FadeHoldsAtTimeScaleZeroAndSetCoversAgain)
{
    FadeInOut::Instance()->Set();
    FadeInOut::Instance()->Start_Fade();
    setTimeScale(0.0f);
    stepSeconds(3.0);
    EXPECT_FLOAT_EQ(coverAlpha(), 1.0f);

    setTimeScale(1.0f);
    stepSeconds(0.5);
    // Set in the middle of a fade must cancel it as well as restore the alpha. If the fade kept
    // running, the cover would be gone after the two seconds that follow.
    FadeInOut::Instance()->Set();
    EXPECT_FLOAT_EQ(coverAlpha(), 1.0f);
    EXPECT_FALSE(FadeInOut::Instance()->StartAlpha);
    stepSeconds(2.0);
    EXPECT_TRUE(coverShown());
    EXPECT_FLOAT_EQ(coverAlpha(), 1.0f);
}

TEST_F(SceneLoadManagerTest, LogHookIsMadeByTheStartUpHookAndKept)
{
    ErrorLogHookManager::InstallStartupHook(world());
    // Installing only registers the hook; the object appears with the first scene load. The second
    // load must neither drop it nor add another.
    EXPECT_EQ(world().find("ErrorLogHookManager"), nullptr);

    world().loadScene("Splash");
    ASSERT_NE(world().find("ErrorLogHookManager"), nullptr);
    world().log().error("a line the hook receives");

    world().loadScene("InGame");
    EXPECT_NE(world().find("ErrorLogHookManager"), nullptr);
    EXPECT_EQ(world().findObjectsOfType<ErrorLogHookManager>().size(), 1u);
}

}  // namespace
