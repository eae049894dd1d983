// Scene loads and unloads, surviving objects and start-up hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/WorldTest.h"

namespace {

// Leads from the markers' hooks to the log of the running test. It is set only while a SceneTest
// object is alive, so hooks that run outside that span find null and write nothing.
std::vector<std::string>* g_log = nullptr;

// Writes its name and the hook into the shared log, so a marker named "splash" leaves
// "splash.Awake". The tests read the order of the calls from these entries.
class Marker : public engine::Component {
public:
    explicit Marker(std::string name) : name_(std::move(name)) {}
    void Awake() override { note(".Awake"); }
    void Start() override { note(".Start"); }
    void OnDisable() override { note(".OnDisable"); }
    void OnDestroy() override { note(".OnDestroy"); }

private:
    // The world outlives the fixture's log: its teardown still runs hooks.
    void note(const char* hook) const
    {
        if (g_log != nullptr) {
            g_log->push_back(name_ + hook);
        }
    }
    std::string name_;
};

class SceneTest : public engine::testing::WorldTest {
protected:
    SceneTest()
    {
        g_log = &log;
        world().registerScene("Splash", [](engine::Scene&) {
            engine::World::current().createObject("SplashDriver").addComponent<Marker>("splash");
        });
        world().registerScene("InGame", [](engine::Scene&) {
            engine::World::current().createObject("InGameDriver").addComponent<Marker>("ingame");
        });
        world().registerScene("Map", [](engine::Scene&) {
            engine::World::current().createObject("MapInfo").addComponent<Marker>("map");
        });
    }
    // This body runs before the log member is destroyed and before the base fixture is torn down.
    // Clearing the pointer here keeps later hooks from writing into a dead vector.
    ~SceneTest() override { g_log = nullptr; }
    std::vector<std::string> log;
};

TEST_F(SceneTest, AsyncLoadCompletesInALaterFrame)
{
    world().loadScene("Splash");
    auto op = world().loadSceneAsync("InGame");
    ASSERT_NE(op, nullptr);
    // The call only requests the load: the old scene is still active until a frame is stepped.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world().activeScene()->name(), "Splash");
    stepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world().activeScene()->name(), "InGame");
    // The single load replaced the splash scene: its objects got their teardown.
    EXPECT_NE(std::find(log.begin(), log.end(), "splash.OnDestroy"), log.end());
    EXPECT_EQ(world().find("SplashDriver"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadAndUnload)
{
    world().loadScene("InGame");
    world().loadSceneAsync("Map", engine::LoadSceneMode::Additive);
    stepFrames(1);
    EXPECT_NE(world().find("MapInfo"), nullptr);
    EXPECT_NE(world().find("InGameDriver"), nullptr);
    // Drops the entries from loading, so the comparison below covers the unload alone and would
    // also show a hook wrongly called on the scene that stays.
    log.clear();
    auto op = world().unloadSceneAsync("Map");
    stepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(log, (std::vector<std::string>{"map.OnDisable", "map.OnDestroy"}));
    EXPECT_EQ(world().find("MapInfo"), nullptr);
    EXPECT_NE(world().find("InGameDriver"), nullptr);
    // The scene is no longer loaded, so a second unload has nothing to do and returns null.
    EXPECT_EQ(world().unloadSceneAsync("Map"), nullptr);
}

TEST_F(SceneTest, SurvivingObjectsOutliveSingleLoads)
{
    world().loadScene("Splash");
    auto& keeper = world().createObject("Keeper");
    auto& child = world().createObject("Child", &keeper);
    // The call names the child, yet its parent must survive with it: the path "Keeper/Child" still
    // has to lead to the same object after the load.
    world().dontDestroyOnLoad(child);
    world().loadScene("InGame");
    EXPECT_EQ(world().find("Keeper/Child"), &child);
    // Whatever holds the survivors does not count as a loaded scene.
    EXPECT_EQ(world().loadedScenes().size(), 1u);
}

TEST_F(SceneTest, StartupHooksRunOnceAfterFirstSceneWokeBeforeItsStarts)
{
    world().addStartupHook([this] { log.push_back("hook"); });
    world().loadScene("Splash");
    stepFrames(1);
    world().loadScene("InGame");
    stepFrames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "hook"), 1);
    // Iterators into one vector compare by position, so the checks below read as the order of the
    // calls: Awake, the hook, then Start.
    const auto awake = std::find(log.begin(), log.end(), "splash.Awake");
    const auto hook = std::find(log.begin(), log.end(), "hook");
    const auto start = std::find(log.begin(), log.end(), "splash.Start");
    EXPECT_LT(awake, hook);
    EXPECT_LT(hook, start);
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAnErrorLine)
{
    EXPECT_EQ(world().loadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(world().loadScene("Nowhere"));
    // Both forms of the load refuse the name, and each adds one line.
    EXPECT_EQ(errorLines().size(), 2u);
}

TEST_F(SceneTest, ObjectsWithoutParentGoToTheActiveScene)
{
    world().loadScene("InGame");
    auto& o = world().createObject("Loose");
    // No parent and no scene are given, so the active scene is the one that takes the object.
    EXPECT_EQ(o.scene(), world().activeScene());
}

}  // namespace
