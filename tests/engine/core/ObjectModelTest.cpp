// Hook order, activation, destruction and finding.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/WorldTest.h"

using engine::Component;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using engine::WaitEndOfFrame;

namespace {

// Points at the running fixture's trace, which the fixture owns. It is null outside an
// ObjectModelTest, and note() then drops its text.
std::vector<std::string>* g_trace = nullptr;

void note(const std::string& s)
{
    if (g_trace != nullptr) {
        g_trace->push_back(s);
    }
}

// Records its hooks as "<tag>.<hook>" in one shared list, so a test can compare the order across
// several components. The tag tells them apart: Traced("D") leaves "D.OnDestroy".
class Traced : public Component {
public:
    explicit Traced(std::string tag = "T") : tag_(std::move(tag)) {}
    void Awake() override { note(tag_ + ".Awake"); }
    void OnEnable() override { note(tag_ + ".OnEnable"); }
    void Start() override { note(tag_ + ".Start"); }
    void FixedUpdate() override { note(tag_ + ".FixedUpdate"); }
    void Update() override { note(tag_ + ".Update"); }
    void LateUpdate() override { note(tag_ + ".LateUpdate"); }
    void OnDisable() override { note(tag_ + ".OnDisable"); }
    void OnDestroy() override { note(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

// A find-or-create singleton whose Awake re-enters the creator.
class Lonely : public Component {
public:
    // Set by Awake, not by Instance(). Statics keep their values from one test to the next, so a
    // test resets both before its first Instance() call.
    static Lonely* instance;
    static int created;
    static Lonely& Instance()
    {
        if (instance == nullptr) {
            // The result of addComponent is dropped: Awake has run by the time it returns and has
            // set instance, which makes the dereference below valid.
            engine::World::current().createObject("Lonely").addComponent<Lonely>();
        }
        return *instance;
    }
    void Awake() override
    {
        // Counts Awake calls, so a second object made by the re-entry would show as 2.
        ++created;
        // This must come before the Instance() call below. With instance still null, that call
        // would create another object, whose Awake would create the next, without end.
        if (instance == nullptr) {
            instance = this;
        }
        Instance();  // re-entry during creation must find the instance being made
    }
};
Lonely* Lonely::instance = nullptr;
int Lonely::created = 0;

class ObjectModelTest : public engine::testing::WorldTest {
protected:
    // The trace member is already constructed when this body runs, so its address can be handed
    // out.
    ObjectModelTest() { g_trace = &trace; }
    // Runs before trace is destroyed and before the base fixture's destructor. Hooks that fire
    // while the base tears down therefore find null instead of a dead vector.
    ~ObjectModelTest() override { g_trace = nullptr; }
    std::vector<std::string> trace;
};

// No frame is stepped here, so both hooks must come from addComponent itself. Start is absent from
// the list because it waits for a frame.
TEST_F(ObjectModelTest, AwakeAndEnableRunBeforeAddComponentReturns)
{
    auto& obj = world().createObject("A");
    obj.addComponent<Traced>();
    EXPECT_EQ(trace, (std::vector<std::string>{"T.Awake", "T.OnEnable"}));
}

// The outer Instance() adds the component, Awake sets instance and calls Instance() again, and
// that nested call returns at once. The later call at the comparison must give the same object.
TEST_F(ObjectModelTest, SingletonAwakeReentersWithoutDoubleCreation)
{
    Lonely::instance = nullptr;
    Lonely::created = 0;
    Lonely& first = Lonely::Instance();
    EXPECT_EQ(&first, &Lonely::Instance());
    EXPECT_EQ(Lonely::created, 1);
}

TEST_F(ObjectModelTest, InactiveObjectWakesOnFirstActivation)
{
    auto& obj = world().createObject("A");
    // Switched off before the component is added, so addComponent has to withhold Awake as well as
    // OnEnable.
    obj.setActive(false);
    obj.addComponent<Traced>();
    EXPECT_TRUE(trace.empty());
    obj.setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"T.Awake", "T.OnEnable"}));
}

TEST_F(ObjectModelTest, StartRunsOnceBeforeFirstFixedUpdateAndUpdate)
{
    world().clock().setFrameLength(0.02);  // one physics step per frame
    world().createObject("A").addComponent<Traced>();
    // Drops the Awake and OnEnable notes, so that index 0 is the first hook of the first frame.
    trace.clear();
    // Two frames, so a Start repeated in the second would raise the count to 2.
    stepFrames(2);
    // Stops the test before trace[0] is read from an empty vector.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "T.Start");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "T.Start"), 1);
    // Frame order: physics step, then Update, then LateUpdate.
    const auto fixedAt = std::find(trace.begin(), trace.end(), "T.FixedUpdate");
    const auto updateAt = std::find(trace.begin(), trace.end(), "T.Update");
    const auto lateAt = std::find(trace.begin(), trace.end(), "T.LateUpdate");
    ASSERT_NE(fixedAt, trace.end());
    ASSERT_NE(updateAt, trace.end());
    ASSERT_NE(lateAt, trace.end()) << "LateUpdate never ran";
    // These are random-access iterators into one vector, so comparing them compares positions.
    // Since find returns the first match, this is the order within the first frame.
    EXPECT_LT(fixedAt, updateAt);
    EXPECT_LT(updateAt, lateAt);
}

// Writes into the same trace as the hooks, which lets a test place the moment a routine resumes
// among them.
Routine noteAtEndOfFrame()
{
    co_await WaitEndOfFrame{};
    note("end of frame");
}

TEST_F(ObjectModelTest, DeferredDestroysRunAfterTheEndOfFrameWaits)
{
    Traced& doomed = world().createObject("Doomed").addComponent<Traced>("D");
    Traced& host = world().createObject("Host").addComponent<Traced>("H");
    // A full frame first, so both components are past Start before the frame under test.
    world().step();
    // The routine is started on host, not on the object about to be destroyed, so it is still
    // there to resume.
    host.startRoutine(noteAtEndOfFrame());
    // Requested before the step, so the end of that one frame has both jobs to do: resume the wait
    // and tear down doomed. The trace shows which comes first.
    world().destroy(doomed.gameObject());
    trace.clear();
    world().step();
    const auto waitAt = std::find(trace.begin(), trace.end(), "end of frame");
    const auto destroyAt = std::find(trace.begin(), trace.end(), "D.OnDestroy");
    ASSERT_NE(waitAt, trace.end());
    ASSERT_NE(destroyAt, trace.end());
    EXPECT_LT(waitAt, destroyAt);
}

// The switch is made on the parent but the hooks arrive at the child's component. The child's own
// flag stays true while its state in the hierarchy turns false. Awake does not return on the
// second activation, so the trace holds just the pair.
TEST_F(ObjectModelTest, DeactivateThenActivateGivesDisableThenEnable)
{
    auto& parent = world().createObject("P");
    auto& child = world().createObject("C", &parent);
    child.addComponent<Traced>("C");
    trace.clear();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(ObjectModelTest, DisabledComponentGetsNoUpdates)
{
    auto& c = world().createObject("A").addComponent<Traced>();
    // Comes before the clear because switching off notes OnDisable. No frame has run yet, so the
    // empty trace after three frames shows that Start is held back too, not just the updates.
    c.setEnabled(false);
    trace.clear();
    stepFrames(3);
    EXPECT_TRUE(trace.empty());
}

// Destruction has two stages. References to the object and to a component on its child read null
// as soon as destroy() returns, while the hooks wait for the end of the next stepped frame.
TEST_F(ObjectModelTest, DestroyReadsNullAtOnceAndRunsTeardownAtEndOfFrame)
{
    auto& obj = world().createObject("A");
    auto& child = world().createObject("B", &obj);
    auto& c = child.addComponent<Traced>();
    // Gets Start out of the way, so it cannot appear in the teardown frame.
    stepFrames(1);
    const Ref<SceneObject> objRef(obj);
    const Ref<Traced> compRef(c);
    world().destroy(obj);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    // Identity outlasts the reading: the reference tests false but still recognises the object it
    // was made from.
    EXPECT_TRUE(objRef.is(&obj));
    trace.clear();
    stepFrames(1);
    // No further frame hook; only the teardown pair.
    EXPECT_EQ(trace, (std::vector<std::string>{"T.OnDisable", "T.OnDestroy"}));
    EXPECT_EQ(world().find("A"), nullptr);
}

TEST_F(ObjectModelTest, DelayedDestroyWaitsForGameTime)
{
    auto& obj = world().createObject("A");
    const Ref<SceneObject> ref(obj);
    // Due at 0.5 s. The checks fall at 0.45 s and 0.45 + 0.1 = 0.55 s, which leaves 0.05 s either
    // way for time advancing in whole frames.
    world().destroy(obj, 0.5f);
    stepSeconds(0.45);
    EXPECT_TRUE(ref);
    stepSeconds(0.1);
    EXPECT_FALSE(ref);
}

// The tree is Root/{Popup/Button_OK, Hidden}, with one Traced on the button and one on the
// inactive Hidden. Lookups that take inactive objects count 2, the others 1.
TEST_F(ObjectModelTest, FindingByNamePathTypeAndHierarchy)
{
    auto& root = world().createObject("Root");
    auto& popup = world().createObject("Popup", &root);
    auto& button = world().createObject("Button_OK", &popup);
    button.setTag("Finish");
    auto& traced = button.addComponent<Traced>();
    auto& hidden = world().createObject("Hidden", &root);
    hidden.addComponent<Traced>("H");
    // Switched off after its component was added, so that component has already woken. It is the
    // object's inactive state that hides it from the lookups.
    hidden.setActive(false);

    EXPECT_EQ(world().find("Root/Popup/Button_OK"), &button);
    // A bare name matches at any depth, not just among root objects.
    EXPECT_EQ(world().find("Button_OK"), &button);
    // Lookup by name passes over inactive objects, even though Hidden still exists.
    EXPECT_EQ(world().find("Hidden"), nullptr);
    EXPECT_EQ(popup.findChild("Button_OK"), &button);
    EXPECT_EQ(popup.findChildWithTag("Finish"), &button);
    EXPECT_EQ(root.getComponentInChildren<Traced>(), &traced);
    EXPECT_EQ(root.getComponentsInChildren<Traced>(true).size(), 2u);
    EXPECT_EQ(root.getComponentsInChildren<Traced>(false).size(), 1u);
    // The search upwards begins with the object itself, so the button's own component is the
    // answer.
    EXPECT_EQ(button.getComponentInParent<Traced>(), &traced);
    EXPECT_EQ(world().findObjectsOfType<Traced>(true).size(), 2u);
    EXPECT_EQ(world().findObjectOfType<Traced>(), &traced);
}

// Four objects are called "Slot": hidden, its child, shown and a root object. Without inactive
// ones, hidden and its child drop out and shown comes first; with them, hidden does.
TEST_F(ObjectModelTest, FirstObjectIsTheFirstListedThatFitsAndTheWalkStopsThere)
{
    auto& a = world().createObject("A");
    auto& hidden = world().createObject("Slot", &a);
    world().createObject("Slot", &hidden);
    hidden.setActive(false);
    auto& shown = world().createObject("Slot", &a);
    world().createObject("Slot");

    for (const bool includeInactive : {false, true}) {
        const std::vector<SceneObject*> listed = world().allObjects(includeInactive);
        std::vector<SceneObject*> asked;
        // Records the objects in the order the predicate is asked about them, for comparison with
        // allObjects().
        SceneObject* first = world().firstObject(includeInactive, [&](SceneObject& o) {
            asked.push_back(&o);
            return o.name() == "Slot";
        });
        EXPECT_EQ(first, includeInactive ? &hidden : &shown);
        // Keeps begin() + asked.size() below within the list.
        ASSERT_LE(asked.size(), listed.size());
        // The objects asked must be exactly the front part of the list: same order, none skipped.
        EXPECT_EQ(asked, std::vector<SceneObject*>(listed.begin(), listed.begin() + asked.size()));
        // The match is the last object asked, so the walk went no further once it had its answer.
        EXPECT_EQ(asked.back(), first);
    }
    EXPECT_EQ(world().firstObject(true, [](SceneObject& o) { return o.name() == "None"; }), nullptr);
}

// A component class seen through a second base, at an offset from its component part.
class Shape {
public:
    virtual ~Shape() = default;
    virtual int sides() const = 0;
};
// Component comes first among the bases and Shape second, so converting a Square pointer to Shape
// moves the address.
class Square : public Component, public Shape {
public:
    int sides() const override { return 4; }
};
// One level further down, so a lookup for Square or for Shape has to accept a class derived from
// the one that names Shape as a base.
class Tile : public Square {};

TEST_F(ObjectModelTest, LookupsByTypeAnswerAlikeForEveryComponentOfAClass)
{
    SceneObject& mixed = world().createObject("Mixed");
    // Sits ahead of the Square, so the lookup must pass over a component that is no Shape before
    // it finds one.
    mixed.addComponent<Traced>();
    Square& square = mixed.addComponent<Square>();
    SceneObject& tiled = world().createObject("Tiled");
    Tile& tile = tiled.addComponent<Tile>();
    SceneObject& plain = world().createObject("Plain");
    plain.addComponent<Traced>();
    SceneObject& other = world().createObject("Other");
    Square& otherSquare = other.addComponent<Square>();
    // Precondition of the test: with equal addresses, a lookup that handed back the component
    // pointer without adjusting it would pass unnoticed.
    ASSERT_NE(static_cast<void*>(static_cast<Shape*>(&square)), static_cast<void*>(&square));

    // Twice each: the second asks what the first learned of the class.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(mixed.getComponent<Shape>(), static_cast<Shape*>(&square)) << pass;
        EXPECT_EQ(other.getComponent<Shape>(), static_cast<Shape*>(&otherSquare)) << pass;
        EXPECT_EQ(tiled.getComponent<Square>(), &tile) << pass;
        EXPECT_EQ(tiled.getComponent<Shape>(), static_cast<Shape*>(&tile)) << pass;
        // The relation runs one way: a Tile answers for Square, but a Square does not answer for
        // Tile.
        EXPECT_EQ(mixed.getComponent<Tile>(), nullptr) << pass;
        EXPECT_EQ(plain.getComponent<Shape>(), nullptr) << pass;
        // The three are square, otherSquare and tile; the two Traced components do not count.
        EXPECT_EQ(world().findObjectsOfType<Shape>().size(), 3u) << pass;
    }
    // A virtual call through the returned pointer works only if it points at the Shape part.
    EXPECT_EQ(mixed.getComponent<Shape>()->sides(), 4);
}

// Notes its hooks and runs what a test gives it in OnEnable and OnDisable.
class Reacting : public Traced {
public:
    using Traced::Traced;
    // Left empty, these do nothing, and the class then behaves like a plain Traced.
    std::function<void()> onEnable;
    std::function<void()> onDisable;
    void OnEnable() override
    {
        // Noted before the callback runs, so whatever the callback causes appears after this hook
        // in the trace.
        Traced::OnEnable();
        if (onEnable) {
            onEnable();
        }
    }
    void OnDisable() override
    {
        Traced::OnDisable();
        if (onDisable) {
            onDisable();
        }
    }
};

TEST_F(ObjectModelTest, HooksThatSwitchAndDestroyDuringASwitchSkipOnlyWhatTheyDestroyed)
{
    // Root/{A, B, C}, switched on and off at once; A's first component destroys a sibling component and
    // object and switches a second tree (Other/Inner) in the middle of the delivery.
    SceneObject& root = world().createObject("Root");
    // Root is off before anything is attached, so no component wakes until the single
    // setActive(true) further down delivers them together.
    root.setActive(false);
    SceneObject& a = world().createObject("A", &root);
    SceneObject& b = world().createObject("B", &root);
    SceneObject& c = world().createObject("C", &root);
    auto& a1 = a.addComponent<Reacting>("a1");
    auto& a2 = a.addComponent<Traced>("a2");
    a.addComponent<Traced>("a3");
    b.addComponent<Traced>("B");
    c.addComponent<Traced>("C");
    SceneObject& other = world().createObject("Other");
    // Other and Inner also start asleep; the callback below wakes them.
    other.setActive(false);
    other.addComponent<Traced>("o1");
    other.addComponent<Traced>("o2");
    world().createObject("Inner", &other).addComponent<Traced>("i");

    // Runs inside the outer switch, after a1 is noted. The nested switch delivers o1, o2 and i
    // completely before it returns, and then the outer one goes on with a3 and C. The captured
    // locals live until the end of the test, so the references stay valid.
    a1.onEnable = [&] {
        world().destroyImmediate(a2);
        world().destroyImmediate(b);
        other.setActive(true);
    };
    root.setActive(true);
    // a2 and B never woke, so they go without hooks.
    EXPECT_EQ(trace, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "o1.Awake", "o1.OnEnable", "o2.Awake",
                                               "o2.OnEnable", "i.Awake", "i.OnEnable", "a3.Awake", "a3.OnEnable",
                                               "C.Awake", "C.OnEnable"}));

    trace.clear();
    // C is awake and has not been reached yet, so destroying it gives OnDisable and OnDestroy on
    // the spot. The outer switch must then not disable it a second time, and ends with a3.
    a1.onDisable = [&] {
        world().destroyImmediate(c);
        other.setActive(false);
    };
    root.setActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1.OnDisable", "C.OnDisable", "C.OnDestroy", "o1.OnDisable",
                                               "o2.OnDisable", "i.OnDisable", "a3.OnDisable"}));
}

TEST_F(ObjectModelTest, AnObjectFreedAfterNestedSwitchesDeliveredItIsSkippedByTheFirst)
{
    // Root/{A, B} switched on; A's OnEnable switches Root off and on again, which delivers B in the nested
    // switches, then frees B, which the first switch has yet to come to.
    SceneObject& root = world().createObject("Root");
    root.setActive(false);
    SceneObject& a = world().createObject("A", &root);
    SceneObject& b = world().createObject("B", &root);
    auto& a1 = a.addComponent<Reacting>("a1");
    b.addComponent<Traced>("B");
    const Ref<SceneObject> bRef(b);
    int enables = 0;
    a1.onEnable = [&] {
        // The nested setActive(true) enters this callback again with enables at 2, where it does
        // nothing. Without the count the switching would recurse without end.
        if (++enables == 1) {
            // B has not woken at this point, so switching off notes a1.OnDisable alone. The next
            // line enables a1 again and wakes B, and destroyImmediate then disables and destroys
            // B. The first switch still has B ahead of it and must pass it by.
            root.setActive(false);
            root.setActive(true);
            world().destroyImmediate(b);
        }
    };
    root.setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a1.OnDisable", "a1.OnEnable", "B.Awake",
                                               "B.OnEnable", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_EQ(bRef.get(), nullptr);
    trace.clear();
    world().clock().setFrameLength(0.02);  // one physics step per frame
    // A further frame shows that B left nothing behind and that a1, enabled twice, still gets a
    // single Start.
    stepFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1.Start", "a1.FixedUpdate", "a1.Update", "a1.LateUpdate"}));
}

TEST_F(ObjectModelTest, ParentingKeepsWorldOrLocalPlacement)
{
    auto& parent = world().createObject("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(engine::Quaternion::Euler(0, 90, 0));
    auto& child = world().createObject("C");
    child.transform().setPosition({0, 0, 5});

    // True keeps the world placement. Relative to the turned parent at x = 10, the child's local
    // position becomes (-5, 0, -10).
    child.transform().setParent(&parent.transform(), true);
    EXPECT_EQ(child.transform().position(), engine::Vector3(0, 0, 5));

    // Detaching also keeps the world placement, so the local position is (0, 0, 5) again. The next
    // line depends on that.
    child.transform().setParent(nullptr);
    // False keeps the local numbers, so the child moves in the world: 10 + 5 gives x = 15.
    child.transform().setParent(&parent.transform(), false);
    // Local (0, 0, 5) under a parent turned 90 degrees about y lands at +x.
    EXPECT_EQ(child.transform().position(), engine::Vector3(15, 0, 0));
    EXPECT_EQ(parent.transform().inverseTransformPoint({15, 0, 0}), engine::Vector3(0, 0, 5));
}

TEST_F(ObjectModelTest, WorldPointsComposeUpTheHierarchy)
{
    // Each level scales, then turns, then moves; the root's placement is applied last.
    auto& root = world().createObject("R");
    root.transform().setPosition({10, 0, 0});
    root.transform().setRotation(engine::Quaternion::Euler(0, 90, 0));
    root.transform().setLocalScale({2, 2, 2});
    auto& child = world().createObject("C", &root);
    child.transform().setLocalPosition({0, 0, 1});
    child.transform().setLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    auto& grandchild = world().createObject("G", &child);
    grandchild.transform().setLocalPosition({0, 0, 1});

    // Worked from the inside: (0, 0, 1) turned by the child is (1, 0, 0), and the child's offset
    // makes it (1, 0, 1). The root scales this to (2, 0, 2), turns it to (2, 0, -2) and moves it
    // to (12, 0, -2).
    EXPECT_EQ(grandchild.transform().position(), engine::Vector3(12, 0, -2));
    // One unit up in the grandchild becomes two in the world through the root's scale; turns about
    // y leave it upright.
    EXPECT_EQ(grandchild.transform().transformPoint({0, 1, 0}), engine::Vector3(12, 2, -2));
    EXPECT_EQ(grandchild.transform().inverseTransformPoint({12, 2, -2}), engine::Vector3(0, 1, 0));
    // A move of an ancestor is seen at once below it.
    root.transform().setPosition({0, 0, 0});
    EXPECT_EQ(grandchild.transform().position(), engine::Vector3(2, 0, -2));
}

TEST_F(ObjectModelTest, SiblingOrder)
{
    auto& parent = world().createObject("P");
    auto& a = world().createObject("a", &parent);
    auto& b = world().createObject("b", &parent);
    // b was added second. Moving it to the front pushes a from index 0 to 1.
    b.transform().setAsFirstSibling();
    EXPECT_EQ(parent.transform().getChild(0), &b.transform());
    EXPECT_EQ(a.transform().getSiblingIndex(), 1);
}

// Registers its methods under text names in the constructor, which is how sendMessage and
// invokeRepeating reach them by string.
class Messenger : public Component {
public:
    Messenger()
    {
        addMethod("Ping", &Messenger::Ping);
        addMethod("Add", &Messenger::Add);
    }
    void Ping() { ++pings; }
    void Add(int n) { total += n; }
    int pings = 0;
    int total = 0;
};

TEST_F(ObjectModelTest, SendMessageNeedsNoReceiver)
{
    auto& obj = world().createObject("A");
    auto& m = obj.addComponent<Messenger>();
    obj.sendMessage("Add", 5);
    // No component has registered this name; the call returns and total stays at 5.
    obj.sendMessage("Nobody");
    EXPECT_EQ(m.total, 5);
}

TEST_F(ObjectModelTest, InvokeRepeatAndCancelHoldAtTimeScaleZero)
{
    auto& m = world().createObject("A").addComponent<Messenger>();
    m.invokeRepeating("Ping", 0.0f, 0.1f);
    m.invokeRepeating("Ping", 0.05f, 0.1f);  // two repeats of one name run side by side
    stepSeconds(0.5);
    // The first repeat falls due at 0, 0.1, 0.2 and so on, the second at 0.05, 0.15 and so on,
    // which makes about ten in half a second. The bound of 9 leaves room for frame rounding, while
    // a single repeat would reach about six at most.
    EXPECT_GE(m.pings, 9);
    const int before = m.pings;
    setTimeScale(0.0f);
    // Frames pass but game time stands still, so neither repeat falls due.
    stepSeconds(1.0);
    EXPECT_EQ(m.pings, before);
    setTimeScale(1.0f);
    // One call ends both repeats of the name. If one survived, the last half second at normal
    // scale would raise the count.
    m.cancelInvoke("Ping");
    EXPECT_FALSE(m.isInvoking("Ping"));
    stepSeconds(0.5);
    EXPECT_EQ(m.pings, before);
}

TEST_F(ObjectModelTest, PhysicsStepsFollowTheTimeScale)
{
    int steps = 0;
    class Stepper : public Component {
    public:
        explicit Stepper(int& n) : n_(n) {}
        void FixedUpdate() override { ++n_; }
        // Refers to the test's own counter, so the test can reset it and read it between frames.
        int& n_;
    };
    world().createObject("A").addComponent<Stepper>(steps);
    world().clock().setFrameLength(0.02);
    stepFrames(1);  // Start
    // Discards any physics step of the first frame, so the counts below start from zero.
    steps = 0;
    setTimeScale(2.0f);
    stepFrames(10);
    // Ten frames of 0.02 s at scale 2 make 0.4 s of game time, which is 20 physics steps of 0.02
    // s.
    EXPECT_EQ(steps, 20);
    setTimeScale(0.0f);
    stepFrames(10);
    EXPECT_EQ(steps, 20);
    // 1 + 10 + 10 frames: the frame count goes on at time scale zero, although physics does not.
    EXPECT_EQ(world().clock().frameCount(), 21);
}

TEST_F(ObjectModelTest, TemplatesWakeBeforeInstantiateReturnsAndMissingPathIsNull)
{
    world().resources().addTemplate("UI/Prefab/Thing", [](SceneObject& root) {
        auto& child = root.world().createObject("Child", &root);
        // Child gets its component before Root does, yet the trace below begins with Root. Waking
        // follows the hierarchy from the top, not the order of building.
        child.addComponent<Traced>("Child");
        root.addComponent<Traced>("Root");
        EXPECT_TRUE(g_trace->empty());  // nothing wakes while the template builds
    });
    SceneObject* made = world().instantiate("UI/Prefab/Thing");
    ASSERT_NE(made, nullptr);
    // The new object takes its name from the last part of the path.
    EXPECT_EQ(made->name(), "Thing");
    EXPECT_EQ(trace, (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
    EXPECT_EQ(made->scene(), world().activeScene());

    EXPECT_EQ(world().instantiate("UI/Prefab/Missing"), nullptr);
    // The missing path leaves exactly one error line besides the null result.
    EXPECT_EQ(errorLines().size(), 1u);
}

class Copyable : public Component {
public:
    // Goes through the copy constructor, so value travels with the clone.
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Copyable>(*this); }
    int value = 0;
};

TEST_F(ObjectModelTest, CloneCopiesTreeAndComponents)
{
    auto& original = world().createObject("Card");
    original.addComponent<Copyable>().value = 7;
    world().createObject("Label", &original);
    auto& parent = world().createObject("Grid");
    // The second argument becomes the copy's parent; the original has none.
    SceneObject* copy = world().clone(original, &parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<Copyable>()->value, 7);
    EXPECT_NE(copy->findChild("Label"), nullptr);
    EXPECT_EQ(copy->transform().parent(), &parent.transform());
}

}  // namespace

// A component that switches another one on in its Update.
class Waker : public Component {
public:
    // Cleared after use, so the switch happens in one frame and later frames note just "W.Update".
    Component* target = nullptr;
    void Update() override
    {
        note("W.Update");
        if (target != nullptr) {
            // OnEnable runs inside this call, which is why "T.OnEnable" directly follows
            // "W.Update" in both cases.
            target->setEnabled(true);
            target = nullptr;
        }
    }
};

// The passes walk only the components that may take a hook; update order, and which frame a component
// switched on during a pass joins, stay those of a walk over every component.
TEST_F(ObjectModelTest, AComponentSwitchedOnDuringAPassJoinsItOnlyWhenItComesLater)
{
    struct Case {
        const char* what;
        bool wakerFirst;
        std::vector<std::string> firstFrame;
    };
    const std::vector<Case> cases = {
        {"woken by an earlier component", true, {"W.Update", "T.OnEnable", "T.Update"}},
        {"woken by a later component", false, {"W.Update", "T.OnEnable"}},
    };
    for (const Case& c : cases) {
        SceneObject& a = world().createObject("A");
        SceneObject& b = world().createObject("B");
        Waker* waker = nullptr;
        Traced* traced = nullptr;
        if (c.wakerFirst) {
            waker = &a.addComponent<Waker>();
            traced = &b.addComponent<Traced>();
        } else {
            traced = &a.addComponent<Traced>();
            waker = &b.addComponent<Waker>();
        }
        stepFrames(2);  // started, then switched off: dormant
        // T has started by now, so waking it later brings OnEnable but no second Start.
        traced->setEnabled(false);
        stepFrames(2);
        waker->target = traced;
        trace.clear();
        stepFrames(1);
        // Leaves the Update pass and what happens within it; the physics and late passes are not
        // what is compared here.
        std::erase_if(trace, [](const std::string& s) { return s.ends_with("FixedUpdate") || s.ends_with("LateUpdate"); });
        EXPECT_EQ(trace, c.firstFrame) << c.what;
        trace.clear();
        stepFrames(1);
        std::erase_if(trace, [](const std::string& s) { return s.ends_with("FixedUpdate") || s.ends_with("LateUpdate"); });
        // From the second frame on both are ordinary members of the pass, in creation order, with
        // no further OnEnable.
        const std::vector<std::string> next = c.wakerFirst ? std::vector<std::string>{"W.Update", "T.Update"}
                                                           : std::vector<std::string>{"T.Update", "W.Update"};
        EXPECT_EQ(trace, next) << c.what;
        // Clears the world for the next case; otherwise these two components would go on writing
        // to its trace.
        world().destroyImmediate(a);
        world().destroyImmediate(b);
    }
}

TEST_F(ObjectModelTest, UpdateOrderSurvivesDestroysPoolsAndNewComponents)
{
    std::vector<SceneObject*> objects;
    for (const char* tag : {"A", "B", "C", "D"}) {
        SceneObject& o = world().createObject(tag);
        o.addComponent<Traced>(tag);
        objects.push_back(&o);
    }
    stepFrames(1);
    world().destroy(*objects[1]);  // B goes: its slot is compacted away at the end of the frame
    objects[2]->setActive(false);  // C sleeps in a pool
    stepFrames(1);
    world().createObject("E").addComponent<Traced>("E");
    // C wakes after E was added but must return to its old place between A and D, not to the end.
    objects[2]->setActive(true);
    // Lets E start and C rejoin, so the frame measured next is an ordinary one.
    stepFrames(1);
    trace.clear();
    stepFrames(1);
    // The dot matters: "A.FixedUpdate" and "A.LateUpdate" end with "Update" but not with
    // ".Update".
    std::erase_if(trace, [](const std::string& s) { return !s.ends_with(".Update"); });
    EXPECT_EQ(trace, (std::vector<std::string>{"A.Update", "C.Update", "D.Update", "E.Update"}));
}
