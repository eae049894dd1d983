/*
 * Exercises the lifecycle of singleton components inside a test world: creation on first access,
 * registration when a scene copy wakes, removal of duplicates, finalization, and the null state
 * after a quit. Small services derive from the singleton base and count their callbacks in static
 * members. These counters outlive a world, so the fixture zeroes the probe's pair before each test
 * body runs. The tests then drive the world through scene loads, destruction, frame steps, quits
 * and restarts, and compare the counters and pointers with what Instance() hands out.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/WorldTest.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/MonoSingleton.h"
#include "framework/Single.h"

// Services of the test, at global scope so that their class names read as the game's do.
class ProbeService : public MonoSingleton<ProbeService> {
public:
    // The base call comes first, so Instance() is asked again while the wake-up is still running.
    // The pointer is stored because this moment can't be observed from a test body.
    void Awake() override
    {
        MonoSingleton<ProbeService>::Awake();
        instanceSeenInWake = Instance();
    }
    void OnInitialize() override { ++initializeCount; }
    void OnFinalize() override { ++finalizeCount; }

    ProbeService* instanceSeenInWake = nullptr;
    static inline int initializeCount = 0;
    static inline int finalizeCount = 0;
};

class OtherService : public MonoSingleton<OtherService> {};

class SlowService : public MonoSingleton<SlowService> {
public:
    // Moves the world's wall clock instead of sleeping, so an initialization can appear to last
    // seconds while the test itself stays fast.
    void OnInitialize() override { world().clock().advanceWallClock(initSeconds); }
    // Static because it must be set before the component exists: the first Instance() call both
    // creates the service and initializes it.
    static inline double initSeconds = 0.0;
};

namespace {

class MonoSingletonTest : public engine::testing::WorldTest {
protected:
    MonoSingletonTest()
    {
        ProbeService::initializeCount = 0;
        ProbeService::finalizeCount = 0;
    }

    int objectsNamed(const std::string& name)
    {
        int n = 0;
        for (engine::SceneObject* o : world().allObjects(true)) {
            n += o->name() == name ? 1 : 0;
        }
        return n;
    }

    // A scene whose template holds `count` probe services on objects of their own.
    void loadSceneWithProbes(int count)
    {
        // The count is captured by value since the lambda is stored and runs later, inside
        // loadScene.
        world().registerScene("Probes", [count](engine::Scene&) {
            for (int i = 0; i < count; ++i) {
                engine::World::current().createObject("Probe" + std::to_string(i)).addComponent<ProbeService>();
            }
        });
        // A failed ASSERT leaves just this helper, not the calling test, so callers still check
        // the instance they get.
        ASSERT_TRUE(world().loadScene("Probes"));
    }
};

TEST_F(MonoSingletonTest, FirstAccessCreatesOneNamedInstanceUnderTheSceneParent)
{
    ProbeService* first = MonoSingleton<ProbeService>::Instance();

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "ProbeService");
    ASSERT_NE(first->transform().parent(), nullptr);
    EXPECT_EQ(first->transform().parent()->gameObject().name(), "VoSingletons (Destroy)");
    EXPECT_EQ(ProbeService::initializeCount, 1);
    EXPECT_TRUE(first->m_bInitialized);
    EXPECT_TRUE(first->m_In.is(first));

    EXPECT_EQ(MonoSingleton<ProbeService>::Instance(), first);
    EXPECT_EQ(objectsNamed("ProbeService"), 1);
    EXPECT_EQ(ProbeService::initializeCount, 1);
}

// Without recognition of the instance under construction, the nested Instance() call would see
// none and start another. One initialization and equal pointers show that both calls met the same
// object.
TEST_F(MonoSingletonTest, AWakeThatReentersInstanceGetsTheInstanceBeingCreated)
{
    ProbeService* made = MonoSingleton<ProbeService>::Instance();

    EXPECT_EQ(made->instanceSeenInWake, made);
    EXPECT_EQ(ProbeService::initializeCount, 1);
}

TEST_F(MonoSingletonTest, ASceneInstanceRegistersItselfWhenItWakes)
{
    loadSceneWithProbes(1);

    ProbeService* found = MonoSingleton<ProbeService>::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject().name(), "Probe0");
    EXPECT_EQ(objectsNamed("ProbeService"), 0);
    EXPECT_EQ(ProbeService::initializeCount, 1);
}

// Probe0 is created first and takes the registration, so Probe1 is the surplus one. The final
// counts, one initialization and no finalization, show that the duplicate passes through neither
// callback.
TEST_F(MonoSingletonTest, ASceneWithTwoInstancesKeepsTheRegisteredOneAndDestroysTheOther)
{
    loadSceneWithProbes(2);
    const auto kept = world().findObjectsOfType<ProbeService>();

    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->gameObject().name(), "Probe0");
    EXPECT_TRUE(kept[0]->m_bInitialized);
    EXPECT_EQ(MonoSingleton<ProbeService>::Instance(), kept[0]);

    // Destroyed: handles read null at once, the object goes at the end of the frame.
    EXPECT_EQ(world().find("Probe1"), nullptr);
    stepFrames(1);
    EXPECT_EQ(world().findObjectsOfType<ProbeService>(true).size(), 1u);
    EXPECT_EQ(ProbeService::initializeCount, 1);
    EXPECT_EQ(ProbeService::finalizeCount, 0);
}

TEST_F(MonoSingletonTest, ADestroyedInstanceIsFinalizedAndReplacedOnTheNextAccess)
{
    ProbeService* first = MonoSingleton<ProbeService>::Instance();
    const engine::Ref<ProbeService> firstRef(first);

    world().destroy(first->gameObject());
    // IsNull() is true before the frame ends, while the finalize count is read after the step.
    EXPECT_TRUE(MonoSingleton<ProbeService>::IsNull());
    stepFrames(1);

    EXPECT_EQ(ProbeService::finalizeCount, 1);
    ProbeService* second = MonoSingleton<ProbeService>::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstRef);
    // Control blocks are compared rather than raw pointers, because the second service could be
    // allocated at the address the first one freed.
    EXPECT_NE(engine::Ref<ProbeService>(second).controlBlock(), firstRef.controlBlock());
    EXPECT_EQ(ProbeService::initializeCount, 2);
}

// The quit notice arrives with the step after quit(). From then on Instance() must neither return
// the old probe nor make a new one, while OtherService, which had no instance at that time, can
// still be created.
TEST_F(MonoSingletonTest, AfterTheQuitNoticeInstanceIsNullForThatClassOnly)
{
    ASSERT_NE(MonoSingleton<ProbeService>::Instance(), nullptr);
    world().quit();
    world().step();

    EXPECT_EQ(ProbeService::finalizeCount, 1);
    EXPECT_EQ(MonoSingleton<ProbeService>::Instance(), nullptr);
    EXPECT_EQ(objectsNamed("ProbeService"), 0);
    EXPECT_NE(MonoSingleton<OtherService>::Instance(), nullptr);
}

TEST_F(MonoSingletonTest, ANewWorldStartsWithFreshSingletonState)
{
    ASSERT_NE(MonoSingleton<ProbeService>::Instance(), nullptr);
    world().quit();
    world().step();
    ASSERT_EQ(MonoSingleton<ProbeService>::Instance(), nullptr);

    // The null answer asserted just above would persist if the restart did not reset the per-class
    // state.
    restartWorld();

    EXPECT_TRUE(MonoSingleton<ProbeService>::IsNull());
    ProbeService* fresh = MonoSingleton<ProbeService>::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->world(), &world());
}

TEST_F(MonoSingletonTest, SafeInvokeRunsOnlyWhileAnInstanceCanBeHad)
{
    int runs = 0;
    // No instance exists yet, so this call has to obtain one before it can run the function. The
    // second call comes after the quit and must leave the count at 1.
    MonoSingleton<ProbeService>::SafeInvoke([&] { ++runs; });
    world().quit();
    world().step();
    MonoSingleton<ProbeService>::SafeInvoke([&] { ++runs; });

    EXPECT_EQ(runs, 1);
}

// The limit is exclusive: exactly 1.0 second stays silent and 1.5 seconds logs one line, printed
// with two decimals as 1.50. A slow service is still kept, as the last check of each case shows.
TEST_F(MonoSingletonTest, ASlowInitializationWarnsOnlyBeyondOneSecond)
{
    const struct {
        double seconds;
        bool warns;
    } cases[] = {{1.0, false}, {1.5, true}};
    for (const auto& c : cases) {
        // A restart per case makes the service initialize again; otherwise the second case would
        // reuse the instance made in the first.
        restartWorld();
        SlowService::initSeconds = c.seconds;
        ASSERT_NE(MonoSingleton<SlowService>::Instance(), nullptr);
        const auto warnings = logLines(engine::LogKind::Warning);
        if (c.warns) {
            ASSERT_EQ(warnings.size(), 1u) << c.seconds;
            EXPECT_EQ(warnings[0], "Profile Warnning. VoSingletion {SlowService (SlowService)} too long init time : 1.50Seconds");
        } else {
            EXPECT_TRUE(warnings.empty()) << c.seconds;
        }
        EXPECT_FALSE(MonoSingleton<SlowService>::IsNull());
    }
}

TEST_F(MonoSingletonTest, InGameUIIsNullUntilTheHudWakesAndIsNeverCreated)
{
    EXPECT_EQ(Single::InGameUI(), nullptr);
    EXPECT_EQ(world().findObjectOfType<InGameUIMgrBase>(true), nullptr);

    auto& hud = world().createObject("InGameUIMgr").addComponent<InGameUIMgrBase>();
    EXPECT_EQ(Single::InGameUI(), &hud);

    world().destroy(hud.gameObject());
    // No frame is stepped after destroy, so the accessor must already treat the dying HUD as
    // absent.
    EXPECT_EQ(Single::InGameUI(), nullptr);
}

}  // namespace
