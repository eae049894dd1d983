// Trigger enter, stay and exit events.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using engine::Collider;
using engine::Component;
using engine::SceneObject;
using engine::Vector3;

namespace {

/// Writes down every trigger event its object receives.
class TriggerLog : public Component {
public:
    struct Entry {
        std::string kind;
        std::string other;
        int layer;
        std::string tag;
    };

    void OnTriggerEnter(Collider& c) override { note("enter", c); }
    void OnTriggerStay(Collider& c) override { note("stay", c); }
    void OnTriggerExit(Collider& c) override { note("exit", c); }

    int count(const std::string& kind) const
    {
        int n = 0;
        for (const Entry& e : entries) {
            n += e.kind == kind ? 1 : 0;
        }
        return n;
    }
    std::string kinds() const
    {
        std::string out;
        for (const Entry& e : entries) {
            out += (out.empty() ? "" : " ") + e.kind + ":" + e.other;
        }
        return out;
    }

    std::vector<Entry> entries;
    std::function<void(const std::string&, Collider&)> onEvent;

private:
    void note(const std::string& kind, Collider& c)
    {
        entries.push_back({kind, c.gameObject().name(), c.layer(), c.tag()});
        if (onEvent) {
            onEvent(kind, c);
        }
    }
};

class TriggerTest : public engine::testing::PhysicsFixture {
protected:
    TriggerTest()
    {
        zone = &box("Zone", {0, 0, 0}, {2, 2, 2}, engine::Quaternion::identity(), 4, "Trap");
        zone->setTrigger(true);
        zoneLog = &zone->gameObject().addComponent<TriggerLog>();
        ball = &sphere("Ball", {5, 0, 0}, 0.5f, 13, "Player");
        ballLog = &ball->gameObject().addComponent<TriggerLog>();
    }

    void moveBall(Vector3 p) { ball->gameObject().transform().setPosition(p); }

    Collider* zone = nullptr;
    TriggerLog* zoneLog = nullptr;
    Collider* ball = nullptr;
    TriggerLog* ballLog = nullptr;
};

TEST_F(TriggerTest, SphereMovedInByPositionGetsOneEnterAStayPerStepAndOneExit)
{
    stepPhysics(2);
    EXPECT_TRUE(zoneLog->entries.empty());
    moveBall({0, 0, 0});
    stepPhysics(1);
    ASSERT_EQ(zoneLog->kinds(), "enter:Ball");
    EXPECT_EQ(zoneLog->entries[0].layer, 13);
    EXPECT_EQ(zoneLog->entries[0].tag, "Player");
    EXPECT_EQ(ballLog->kinds(), "enter:Zone");
    EXPECT_EQ(ballLog->entries[0].tag, "Trap");
    stepPhysics(4);
    EXPECT_EQ(zoneLog->count("stay"), 4);
    EXPECT_EQ(ballLog->count("stay"), 4);
    EXPECT_EQ(physics().overlapCount(), 1);
    moveBall({5, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(zoneLog->count("exit"), 1);
    EXPECT_EQ(ballLog->count("exit"), 1);
    stepPhysics(3);
    EXPECT_EQ(zoneLog->entries.size(), 6u);
    EXPECT_EQ(physics().overlapCount(), 0);
}

/// Takes only stays; `tally`, when set, counts them too and outlives the component.
class StayCount : public Component {
public:
    void OnTriggerStay(Collider&) override
    {
        ++stays;
        if (tally != nullptr) {
            ++*tally;
        }
    }
    int stays = 0;
    int* tally = nullptr;
};

TEST_F(TriggerTest, EventsReachTheComponentsThatTakeThemAlsoOnesAddedOrRemovedDuringAnOverlap)
{
    // The runner's components take no trigger hook at first; later it gets a stay counter, then a log.
    Collider& runner = sphere("Runner", {5, 0, 0}, 0.5f);
    SceneObject& o = runner.gameObject();
    auto& stays = o.addComponent<StayCount>();
    o.transform().setPosition({0, 0, 0});
    stepPhysics(3);
    EXPECT_EQ(stays.stays, 2);
    TriggerLog& late = o.addComponent<TriggerLog>();
    stepPhysics(2);
    EXPECT_EQ(stays.stays, 4);
    EXPECT_EQ(late.kinds(), "stay:Zone stay:Zone");
    world().destroyImmediate(stays);
    o.transform().setPosition({5, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(late.kinds(), "stay:Zone stay:Zone exit:Zone");
    EXPECT_EQ(zoneLog->kinds(), "enter:Runner stay:Runner stay:Runner stay:Runner stay:Runner exit:Runner");
}

TEST_F(TriggerTest, EitherSideSwitchedOffEndsTheOverlapAtOnce)
{
    struct Case {
        const char* name;
        std::function<void()> off;
        std::function<void()> on;
        bool ballSurvives;  // which side's log is checked
    };
    const Case cases[] = {
        {"ball deactivated", [this] { ball->gameObject().setActive(false); },
         [this] { ball->gameObject().setActive(true); }, false},
        {"ball collider disabled", [this] { ball->setEnabled(false); }, [this] { ball->setEnabled(true); }, false},
        {"zone deactivated", [this] { zone->gameObject().setActive(false); },
         [this] { zone->gameObject().setActive(true); }, true},
        {"zone collider disabled", [this] { zone->setEnabled(false); }, [this] { zone->setEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        zoneLog->entries.clear();
        ballLog->entries.clear();
        moveBall({0, 0, 0});
        stepPhysics(2);
        TriggerLog* survivor = c.ballSurvives ? ballLog : zoneLog;
        ASSERT_EQ(survivor->count("enter"), 1) << c.name;
        c.off();
        EXPECT_EQ(survivor->count("exit"), 1) << c.name;
        EXPECT_EQ(physics().overlapCount(), 0) << c.name;
        stepPhysics(2);
        EXPECT_EQ(survivor->count("enter"), 1) << c.name;
        c.on();
        stepPhysics(1);
        EXPECT_EQ(survivor->count("enter"), 2) << c.name;
        moveBall({5, 0, 0});
        stepPhysics(1);
    }
}

TEST_F(TriggerTest, StandingCollidersThatChangeInPlaceAreSeenAtTheNextStep)
{
    // Nothing moves; each change alone decides whether the ball and the zone touch (the ball's centre stands
    // 5 from the zone's, whose half extent is 1).
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* events;  // the zone's events from the change to the end of the next step
    };
    auto* ballSphere = static_cast<engine::SphereCollider*>(ball);
    auto* zoneBox = static_cast<engine::BoxCollider*>(zone);
    const Case cases[] = {
        {"nothing yet", [] {}, ""},
        {"ball grows to reach the zone", [&] { ballSphere->setRadius(4.2f); }, "enter:Ball"},
        {"nothing changes", [] {}, "stay:Ball"},
        {"ball's centre moved off", [&] { ball->setCenter({3, 0, 0}); }, "exit:Ball"},
        {"ball's centre moved back", [&] { ball->setCenter({0, 0, 0}); }, "enter:Ball"},
        {"zone shrinks", [&] { zoneBox->setSize({1, 1, 1}); }, "exit:Ball"},
        {"zone grows again", [&] { zoneBox->setSize({2, 2, 2}); }, "enter:Ball"},
        {"ball switched off (its exit comes at once)", [&] { ball->setEnabled(false); }, "exit:Ball"},
        {"nothing changes", [] {}, ""},
    };
    stepPhysics(2);
    for (const Case& c : cases) {
        zoneLog->entries.clear();
        c.change();
        stepPhysics(1);
        EXPECT_EQ(zoneLog->kinds(), c.events) << c.name;
    }
    // A standing ball's object that takes a second receiver of stays: both get them.
    ball->setEnabled(true);
    stepPhysics(3);
    auto& stays = ball->gameObject().addComponent<StayCount>();
    ballLog->entries.clear();
    stepPhysics(2);
    EXPECT_EQ(stays.stays, 2);
    EXPECT_EQ(ballLog->kinds(), "stay:Zone stay:Zone");
}

TEST_F(TriggerTest, DestroyedSideGivesTheOtherAnExit)
{
    moveBall({0, 0, 0});
    stepPhysics(1);
    world().destroy(ball->gameObject());
    stepPhysics(1);
    EXPECT_EQ(zoneLog->kinds(), "enter:Ball exit:Ball");
    stepPhysics(2);
    EXPECT_EQ(zoneLog->entries.size(), 2u);
}

TEST_F(TriggerTest, TriggerTouchingStaticWallsReportsThem)
{
    SceneObject& mesh = wallQuad("MeshWall", {0, 0, 0.95f}, 4.0f).gameObject();
    box("BoxWall", {-1.5f, 0, 0}, {1.1f, 4, 4});
    stepPhysics(1);
    EXPECT_EQ(zoneLog->count("enter"), 2);
    EXPECT_NE(zoneLog->kinds().find("enter:MeshWall"), std::string::npos);
    EXPECT_NE(zoneLog->kinds().find("enter:BoxWall"), std::string::npos);
    mesh.transform().setPosition({0, 0, 1.2f});
    stepPhysics(1);
    EXPECT_NE(zoneLog->kinds().find("exit:MeshWall"), std::string::npos);
}

TEST_F(TriggerTest, NoEventsWhileTimeStands)
{
    setTimeScale(0.0f);
    moveBall({0, 0, 0});
    stepFrames(10);
    EXPECT_TRUE(zoneLog->entries.empty());
    setTimeScale(1.0f);
    stepPhysics(1);
    EXPECT_EQ(zoneLog->kinds(), "enter:Ball");
}

TEST_F(TriggerTest, MovingFromOneZoneToAnotherExitsBeforeEntering)
{
    Collider& next = box("Next", {10, 0, 0}, {2, 2, 2});
    next.setTrigger(true);
    moveBall({0, 0, 0});
    stepPhysics(1);
    moveBall({10, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(ballLog->kinds(), "enter:Zone exit:Zone enter:Next");
}

TEST_F(TriggerTest, TwoTriggersSeeEachOtherOnceAndOneObjectsCollidersNever)
{
    ball->setTrigger(true);
    ball->gameObject().addComponent<engine::BoxCollider>(Vector3(0.5f, 0.5f, 0.5f));
    moveBall({0, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(zoneLog->count("enter"), 2);  // the ball's sphere and its box
    EXPECT_EQ(ballLog->count("enter"), 2);  // the zone, once for each of the ball's colliders
    EXPECT_EQ(physics().overlapCount(), 2);
}

TEST_F(TriggerTest, CallbackDestroyingTheOtherSideEndsThePairSafely)
{
    zoneLog->onEvent = [this](const std::string& kind, Collider& other) {
        if (kind == "enter") {
            world().destroyImmediate(other.gameObject());
        }
    };
    moveBall({0, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(zoneLog->kinds(), "enter:Ball exit:Ball");
    stepPhysics(2);
    EXPECT_EQ(zoneLog->entries.size(), 2u);
    EXPECT_EQ(physics().overlapCount(), 0);
}

// A hook that takes a collider out of the world (freed, or switched off) during a step's delivery: the
// step's later events for it go only where the collider still exists and its overlap is still open.
TEST_F(TriggerTest, AColliderTakenOutByAHookGetsOnlyTheEventsThatStillHold)
{
    struct Case {
        const char* name;
        const char* at;  // the zone's event for the ball in whose hook the other sphere is taken out
        bool leave;      // both spheres leave the zone in the step (exits), or stay (stays)
        bool destroy;    // destroyed at once, or switched off
        const char* zoneSees;
    };
    const Case cases[] = {
        {"destroyed at an exit", "exit", true, true, "exit:Ball"},
        {"switched off at an exit", "exit", true, false, "exit:Ball exit:Other"},
        {"destroyed at a stay", "stay", false, true, "stay:Ball exit:Other"},
        {"switched off at a stay", "stay", false, false, "stay:Ball exit:Other"},
    };
    for (const Case& c : cases) {
        Collider& other = sphere("Other", {0.5f, 0, 0}, 0.5f);
        moveBall({-0.5f, 0, 0});
        stepPhysics(1);
        ASSERT_EQ(zoneLog->count("enter"), 2) << c.name;
        zoneLog->entries.clear();
        zoneLog->onEvent = [&](const std::string& kind, Collider& seen) {
            if (kind == c.at && &seen == ball) {
                if (c.destroy) {
                    world().destroyImmediate(other.gameObject());
                } else {
                    other.setEnabled(false);
                }
            }
        };
        if (c.leave) {
            moveBall({5, 0, 0});
            other.gameObject().transform().setPosition({5, 0, 3});
        }
        stepPhysics(1);
        zoneLog->onEvent = nullptr;
        EXPECT_EQ(zoneLog->kinds(), c.zoneSees) << c.name;
        if (!c.destroy) {
            world().destroyImmediate(other.gameObject());
        }
        moveBall({5, 0, 0});
        stepPhysics(1);
        zoneLog->entries.clear();
    }
}

// A hook changing which components of another object take trigger hooks, in the middle of a step's delivery:
// that object's later events of the step go by its components as they are now.
TEST_F(TriggerTest, ReceiversChangedByAnEarlierHookOfTheStepAreSeenByTheLaterEvents)
{
    struct Case {
        const char* name;
        bool destroy;  // the other object's stay counter is destroyed, or a second one added
        int counted;   // stays the first counter gets in the step of the change
        int added;     // stays a counter added in the hook gets then
    };
    const Case cases[] = {
        {"counter destroyed", true, 0, 0},
        {"counter added", false, 1, 1},
    };
    for (const Case& c : cases) {
        // Made after the ball, so that the zone's event for the ball comes first in a step. An enter, a stay and
        // an exit first, after which the counter is the only component of its object to take a trigger hook.
        SceneObject& other = sphere("Other", {0.5f, 0, 0}, 0.5f).gameObject();
        auto& counter = other.addComponent<StayCount>();
        stepPhysics(2);
        other.transform().setPosition({5, 0, 3});
        stepPhysics(1);
        other.transform().setPosition({0.5f, 0, 0});
        moveBall({-0.5f, 0, 0});
        stepPhysics(2);
        ASSERT_EQ(counter.stays, 2) << c.name;
        int counted = 0;  // the counter may be gone when the step has run
        counter.tally = &counted;
        StayCount* added = nullptr;
        zoneLog->onEvent = [&](const std::string& kind, Collider& seen) {
            if (kind == "stay" && &seen == ball) {
                if (c.destroy) {
                    world().destroy(counter);
                } else {
                    added = &other.addComponent<StayCount>();
                }
            }
        };
        stepPhysics(1);
        zoneLog->onEvent = nullptr;
        EXPECT_EQ(counted, c.counted) << c.name;
        EXPECT_EQ(added != nullptr ? added->stays : 0, c.added) << c.name;
        world().destroyImmediate(other);
        moveBall({5, 0, 0});
        stepPhysics(1);
        zoneLog->entries.clear();
    }
}

TEST_F(TriggerTest, AReceiverDestroyedInItsHookGetsNoEventOfTheFramesLaterSteps)
{
    moveBall({0, 0, 0});
    stepPhysics(1);
    std::string seen;  // the log itself is gone after the frame
    zoneLog->onEvent = [&](const std::string& kind, Collider&) {
        seen += kind + " ";
        if (kind == "stay") {
            world().destroy(*zoneLog);
        }
    };
    world().clock().setFrameLength(3 * engine::Clock::FixedDeltaTime);
    stepFrames(1);
    EXPECT_EQ(seen, "stay ");
    EXPECT_EQ(ballLog->kinds(), "enter:Zone stay:Zone stay:Zone stay:Zone");
}

// Boxes turned alike are told apart by their faces' axes alone; others by the full test.
TEST_F(TriggerTest, ABoxTouchesTheZoneByTheBoxesTurnsNotTheWorldsAxes)
{
    struct Case {
        const char* name;
        float zoneTurn;   // degrees about y
        float otherTurn;
        float along;      // the other box's centre on the zone's own x axis
        bool touches;
    };
    const Case cases[] = {
        {"square, overlapping", 0, 0, 1.4f, true},
        {"square, a gap between", 0, 0, 1.6f, false},
        {"both turned, overlapping", 45, 45, 1.4f, true},
        {"both turned, a gap between", 45, 45, 1.6f, false},
        {"turned unlike, a corner in", 0, 45, 1.6f, true},
        {"turned unlike, apart", 0, 45, 1.8f, false},
    };
    for (const Case& c : cases) {
        zone->gameObject().transform().setRotation(engine::Quaternion::Euler(0, c.zoneTurn, 0));
        const Vector3 at = zone->gameObject().transform().transformPoint({c.along, 0, 0});
        Collider& other = box("Other", at, {1, 1, 1}, engine::Quaternion::Euler(0, c.otherTurn, 0));
        zoneLog->entries.clear();
        stepPhysics(1);
        EXPECT_EQ(zoneLog->count("enter"), c.touches ? 1 : 0) << c.name;
        world().destroyImmediate(other.gameObject());
    }
}

TEST_F(TriggerTest, AMovedTriggerMeetsAMeshWhereItNowStands)
{
    // The zone is a box (moved without its collision object); the mesh is tested by the collision world,
    // which reads the zone's collision object.
    wallQuad("MeshWall", {10, 0, 0.95f}, 4.0f);
    stepPhysics(1);
    EXPECT_EQ(zoneLog->count("enter"), 0);
    zone->gameObject().transform().setPosition({10, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(zoneLog->kinds(), "enter:MeshWall");
}

}  // namespace

// The zone learns of moves made above a collider too: its pose follows every ancestor's change.
struct AncestorMove {
    const char* what;
    std::function<void(SceneObject& carrier, SceneObject& ballObject, SceneObject& elsewhere)> move;
};

TEST_F(TriggerTest, ACollidersPoseFollowsChangesOfTheObjectsAboveIt)
{
    const std::vector<AncestorMove> moves = {
        {"parent moved", [](SceneObject& carrier, SceneObject&, SceneObject&) {
             carrier.transform().setPosition({-3, 0, 0});
         }},
        {"parent turned about its own place",
         [](SceneObject& carrier, SceneObject&, SceneObject&) {
             carrier.transform().setPosition({3, 0, 0});
             carrier.transform().setLocalEulerAngles({0, 180, 0});
         }},
        {"grandparent scaled", [](SceneObject& carrier, SceneObject&, SceneObject&) {
             carrier.transform().parent()->setLocalScale({0.1f, 1.0f, 1.0f});
         }},
        {"moved under another parent, local placement kept",
         [](SceneObject&, SceneObject& ballObject, SceneObject& elsewhere) {
             ballObject.transform().setParent(&elsewhere.transform(), false);
         }},
    };
    moveBall({40, 0, 0});
    for (const AncestorMove& m : moves) {
        SceneObject& top = world().createObject("Top");
        SceneObject& carrier = world().createObject("Carrier", &top);
        carrier.transform().setLocalPosition({0, 0, 0});
        SceneObject& held = world().createObject("Held", &carrier);
        held.transform().setLocalPosition({3, 0, 0});
        held.addComponent<engine::SphereCollider>(0.5f);
        SceneObject& elsewhere = world().createObject("Elsewhere");
        elsewhere.transform().setPosition({-3, 0, 0});
        stepPhysics(2);
        ASSERT_EQ(zoneLog->count("enter"), 0) << m.what;

        m.move(carrier, held, elsewhere);
        stepPhysics(1);
        EXPECT_EQ(zoneLog->kinds(), "enter:Held") << m.what;
        world().destroyImmediate(top);
        world().destroyImmediate(elsewhere);
        stepPhysics(1);
        zoneLog->entries.clear();
    }
}

namespace {

TEST_F(TriggerTest, OpenOverlapsAndTriggerMarksLastWhileManyCollidersArrive)
{
    moveBall({0, 0, 0});
    stepPhysics(1);
    // Enough colliders, far off and near, for the broadphase to lay its grid out and order its slots anew.
    for (int i = 0; i < 120; ++i) {
        const auto row = static_cast<float>(i / 12);
        const auto column = static_cast<float>(i % 12);
        sphere("Far" + std::to_string(i), {40.0f + 3.0f * column, 0, -30.0f + 3.0f * row}, 0.5f);
        if (i % 20 == 0) {
            stepPhysics(1);
        }
    }
    sphere("Late", {0.5f, 0, 0.5f}, 0.3f);
    stepPhysics(1);
    EXPECT_EQ(ballLog->count("enter"), 1);
    EXPECT_EQ(ballLog->count("exit"), 0);
    EXPECT_EQ(ballLog->count("stay"), 7);
    EXPECT_NE(zoneLog->kinds().find("enter:Late"), std::string::npos) << zoneLog->kinds();

    // Moves after the slots were ordered anew reach the collider moved, in the trigger pass and in queries.
    moveBall({5, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(ballLog->count("exit"), 1);
    engine::PhysicsHit hit;
    ASSERT_TRUE(physics().raycast({5, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.object->name(), "Ball");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    moveBall({0, 0, 0});
    stepPhysics(1);
    EXPECT_EQ(ballLog->count("enter"), 2);

    zone->setTrigger(false);
    stepPhysics(1);
    EXPECT_EQ(ballLog->count("exit"), 2);
    EXPECT_EQ(physics().overlapCount(), 0);
}

}  // namespace
