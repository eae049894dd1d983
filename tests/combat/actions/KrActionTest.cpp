// The action machine: state changes, the end of clips and the small states.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/actions/ActiveOffAction.h"
#include "combat/actions/KrAction.h"
#include "combat/actions/LocalAction.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/testing/WorldTest.h"

namespace {

/// An owner that ticks its machine from its physics step, as the actors do.
class Ticker : public Actor {
public:
    // Null until the fixture has bound the machine to its player and owner; a step before that
    // does nothing.
    KrAction* machine = nullptr;
    // stepPhysics reaches the machine through this call. A test that counts steps exactly calls
    // machine.FixedUpdate() itself instead of stepping the world, so that no tick is counted
    // twice.
    void FixedUpdate() override
    {
        if (machine != nullptr) {
            machine->FixedUpdate();
        }
    }
};

/// A state that writes every hook to a shared log, with the id the machine reports at that moment.
class RecordingState : public LocalAction {
public:
    // The log is held by reference, so all states of a test write into one sequence and the order
    // between two states' hooks can be compared.
    RecordingState(eAction id, std::string clip, KrAction* machine, std::vector<std::string>& log,
                   eAction next = eAction::None)
        : LocalAction(id, std::move(clip), machine, next), log_(log)
    {
    }
    // Works once: OnEnter clears it before it makes the nested change, so a later entry of this
    // state does not repeat it.
    eAction innerChange = eAction::None;  ///< changed to from inside OnEnter
    int ends = 0;

    // The entry is logged before the nested change, so the log keeps the outer entry ahead of
    // whatever the inner change writes. The nested call starts while the outer ChangeToState is
    // still running.
    void OnEnter(eAction id, int frame) override
    {
        LocalAction::OnEnter(id, frame);
        Write("enter", id, frame);
        if (innerChange != eAction::None) {
            const eAction inner = innerChange;
            innerChange = eAction::None;
            m_KrAction->ChangeToState(inner, 0.2f);
        }
    }
    void OnExit(eAction id, int frame) override
    {
        LocalAction::OnExit(id, frame);
        Write("exit", id, frame);
    }
    void OnChangeAnim(eAction id, int frame) override { Write("change", id, frame); }
    // Logs before calling the base, because the base may start the follow-up change at once; the
    // other way round, "end" would appear after the hooks of the next state.
    void OnEndAnim(eAction id, int frame) override
    {
        ++ends;
        Write("end", id, frame);
        LocalAction::OnEndAnim(id, frame);
    }

private:
    // Builds lines such as "Idle.change(Run,0) now Idle": the state that owns the hook, the hook,
    // its two arguments, then the state the machine reports while the hook runs.
    void Write(const char* hook, eAction id, int frame)
    {
        log_.push_back(std::string(EnumName(m_eStateID)) + "." + hook + "(" + std::string(EnumName(id)) + "," +
                       std::to_string(frame) + ") now " + std::string(EnumName(m_KrAction->GetCurrentState())));
    }
    // Searches the enum's name table from the front; an id without an entry gives "?" so that a
    // log line can still be written.
    static std::string_view EnumName(eAction id)
    {
        for (const auto& entry : EnumNames<eAction>::values) {
            if (entry.value == id) {
                return entry.name;
            }
        }
        return "?";
    }
    std::vector<std::string>& log_;
};

// One body with an owner, a clip player and a machine. Tests register the states they need with
// Add, change between them, and read the shared log or the machine's fields. Time passes through
// stepPhysics, which ticks the owner and so the machine.
class KrActionTest : public engine::testing::WorldTest {
protected:
    KrActionTest()
    {
        engine::SceneObject& body = world().createObject("Body");
        owner = &body.addComponent<Ticker>();
        player = &body.addComponent<engine::ClipPlayer>();
        // At the machine's 50 tics a second, 0.1 s is 5 steps, so the 20 steps that tests wait are
        // well past the end of this clip.
        player->addClip(engine::AnimationClip::Make("Stop", 0.1f, engine::WrapMode::Once));
        player->addClip(engine::AnimationClip::Make("Stop2", 0.1f, engine::WrapMode::Once));
        player->addClip(engine::AnimationClip::Make("Loop", 0.5f, engine::WrapMode::Loop));
        machine.init(player, owner);
        owner->machine = &machine;
    }

    // The machine takes ownership and hands back the state it stored. The cast holds because that
    // state is the RecordingState built in the same expression.
    RecordingState& Add(eAction id, const std::string& clip, eAction next = eAction::None)
    {
        return static_cast<RecordingState&>(machine.CreateState(std::make_unique<RecordingState>(id, clip, &machine, log, next)));
    }

    Ticker* owner = nullptr;
    engine::ClipPlayer* player = nullptr;
    KrAction machine;
    std::vector<std::string> log;
};

// The three refusals differ in what they do to the pending state: without an owner and with a dead
// owner it is left alone, while an unregistered target has already stored it.
TEST_F(KrActionTest, RefusedChanges)
{
    Add(eAction::Idle, "Loop");
    Add(eAction::Die, "Stop");
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.2f));

    // This machine was not given to init, so it has no owner, although the target state itself is
    // registered.
    KrAction ownerless;
    ownerless.CreateState(std::make_unique<LocalAction>(eAction::Idle, "Loop", &ownerless));
    EXPECT_FALSE(ownerless.ChangeToState(eAction::Idle, 0.2f, eAction::Run));
    EXPECT_EQ(ownerless.m_eNextStateID, eAction::None);

    // An unregistered target still leaves its next state pending.
    EXPECT_FALSE(machine.ChangeToState(eAction::Walk, 0.2f, eAction::Idle));
    EXPECT_EQ(machine.m_eNextStateID, eAction::Idle);
    EXPECT_EQ(machine.GetCurrentState(), eAction::Idle);

    // The death flag blocks the change to Idle before any hook runs, yet Die is accepted;
    // otherwise a hero whose flag is set first could not reach its death state.
    owner->m_bDie = true;
    log.clear();
    EXPECT_FALSE(machine.ChangeToState(eAction::Idle, 0.2f, eAction::Run));
    EXPECT_EQ(machine.m_eNextStateID, eAction::Idle);  // untouched
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(machine.ChangeToState(eAction::Die, 0.2f));
    EXPECT_EQ(machine.GetCurrentState(), eAction::Die);
}

TEST(ActionStateTableTest, StatesByIdReplacedInPlaceAndCleared)
{
    KrAction machine;
    ActionStateTable& states = machine.m_dicState;
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(machine.GetStateInfo(eAction::BlackFlower), nullptr);  // past the table
    // Registered with the higher id first, so the order expected below proves that forEach goes by
    // id and not by registration. Idle is registered twice and counts once: three calls, two
    // states.
    machine.CreateState(std::make_unique<LocalAction>(eAction::BlackFlower, "Skill", &machine));
    machine.CreateState(std::make_unique<LocalAction>(eAction::Idle, "Loop", &machine));
    machine.CreateState(std::make_unique<LocalAction>(eAction::Idle, "Loop2", &machine));
    EXPECT_EQ(states.size(), 2u);
    EXPECT_EQ(machine.GetStateInfo(eAction::Idle)->m_strAnimClip, "Loop2");
    EXPECT_EQ(machine.GetStateInfo(eAction::Run), nullptr);
    std::vector<eAction> ids;
    states.forEach([&ids](eAction id, const ActionState&) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<eAction>{eAction::Idle, eAction::BlackFlower}));
    states.clear();
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(machine.GetStateInfo(eAction::Idle), nullptr);
}

// Changing to the current state returns false although OnEnter runs. It gets frame 0 instead of
// -1, and neither clip nor end callback is started again, so a clip that has ended stays ended.
TEST_F(KrActionTest, ReEntryOnlyRunsOnEnterAgain)
{
    RecordingState& stop = Add(eAction::Attck, "Stop");
    Add(eAction::Idle, "Loop");
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.0f));
    ASSERT_TRUE(machine.ChangeToState(eAction::Attck, 0.0f));
    stepPhysics(20);  // the clip has stopped and its end was delivered
    ASSERT_EQ(stop.ends, 1);
    ASSERT_FALSE(machine.m_bEndAniCallback);
    log.clear();

    EXPECT_FALSE(machine.ChangeToState(eAction::Attck, 0.2f));
    EXPECT_EQ(log, (std::vector<std::string>{"Attck.enter(Attck,0) now Attck"}));
    EXPECT_FALSE(player->isPlaying("Stop"));  // not restarted
    EXPECT_FALSE(machine.m_bEndAniCallback);  // not re-armed
    stepPhysics(20);
    EXPECT_EQ(stop.ends, 1);
}

// The machine's current id moves after all three hooks, so a hook that asks for the current state
// still sees the old one, even inside the new state's OnEnter.
TEST_F(KrActionTest, ANormalChangeRunsItsHooksWhileTheOldStateIsCurrent)
{
    Add(eAction::Idle, "Loop");
    Add(eAction::Run, "Stop");
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.0f));
    log.clear();

    EXPECT_TRUE(machine.ChangeToState(eAction::Run, 0.3f));
    EXPECT_EQ(log, (std::vector<std::string>{"Idle.change(Run,0) now Idle", "Idle.exit(Idle,-1) now Idle",
                                             "Run.enter(Run,-1) now Idle"}));
    EXPECT_EQ(machine.GetCurrentState(), eAction::Run);
    EXPECT_EQ(machine.m_eBeforeStateID, eAction::Idle);
    EXPECT_FLOAT_EQ(machine.m_fFadeValue, 0.3f);
    EXPECT_EQ(player->currentClip(), "Stop");
}

// The inner change completes first and makes Attck2 current. The outer one then takes Attck2 as
// the state before and Attck as the current one, but does not play its clip again, so Stop2 stays
// on the player.
TEST_F(KrActionTest, AChangeInsideOnEnterIsOverwrittenByTheOuterOne)
{
    Add(eAction::Idle, "Loop");
    RecordingState& attack = Add(eAction::Attck, "Stop");
    Add(eAction::Attck2, "Stop2");
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.0f));
    attack.innerChange = eAction::Attck2;

    EXPECT_TRUE(machine.ChangeToState(eAction::Attck, 0.0f));
    EXPECT_EQ(machine.GetCurrentState(), eAction::Attck);
    EXPECT_EQ(machine.m_eBeforeStateID, eAction::Attck2);
    EXPECT_EQ(player->currentClip(), "Stop2");
}

TEST_F(KrActionTest, TheEndOfAClipIsDeliveredOncePerEntry)
{
    RecordingState& once = Add(eAction::Attck, "Stop");
    RecordingState& loop = Add(eAction::Idle, "Loop");
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.0f));
    // 60 steps are 1.2 s, more than two passes of the 0.5 s loop, and a wrap does not count as an
    // end.
    stepPhysics(60);
    EXPECT_EQ(loop.ends, 0);

    ASSERT_TRUE(machine.ChangeToState(eAction::Attck, 0.0f));
    stepPhysics(60);
    EXPECT_EQ(once.ends, 1);
    // Leaving and coming back is a normal change, which arms the end callback again; hence the
    // second end.
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.0f));
    ASSERT_TRUE(machine.ChangeToState(eAction::Attck, 0.0f));
    stepPhysics(60);
    EXPECT_EQ(once.ends, 2);

    machine.m_pAnimation.reset();  // without a clip player no end ever fires
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.0f));
    ASSERT_TRUE(machine.ChangeToState(eAction::Attck, 0.0f));
    stepPhysics(60);
    EXPECT_EQ(once.ends, 2);
}

// Both follow-ups run inside one end callback: first the pending Run, then the fixed Idle. Run is
// entered and left without a step of its own, and the pending state is used up.
TEST_F(KrActionTest, APendingStatePassesIntoTheFixedFollowUp)
{
    Add(eAction::Idle, "Loop");
    Add(eAction::Run, "Loop");
    Add(eAction::Attck, "Stop", eAction::Idle);
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.0f));
    ASSERT_TRUE(machine.ChangeToState(eAction::Attck, 0.0f, eAction::Run));
    log.clear();

    stepPhysics(20);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Attck.end(Attck,0) now Attck", "Attck.change(Run,0) now Attck", "Attck.exit(Attck,-1) now Attck",
                       "Run.enter(Run,-1) now Attck", "Run.change(Idle,0) now Run", "Run.exit(Run,-1) now Run",
                       "Idle.enter(Idle,-1) now Run"}));
    EXPECT_EQ(machine.GetCurrentState(), eAction::Idle);
    EXPECT_EQ(machine.m_eNextStateID, eAction::None);
}

TEST_F(KrActionTest, ActiveOffHidesTheOwnerAfterHalfASecond)
{
    machine.CreateState(std::make_unique<ActiveOffAction>(eAction::ActiveOff, "", &machine));
    ASSERT_TRUE(machine.ChangeToState(eAction::ActiveOff, 0.2f));
    // 24 steps leave the owner active and the 25th hides it: 25 / 50 = 0.5 s.
    for (int step = 1; step < 25; ++step) {
        machine.FixedUpdate();
    }
    EXPECT_TRUE(owner->gameObject().activeSelf());
    machine.FixedUpdate();
    EXPECT_FALSE(owner->gameObject().activeSelf());
}

TEST_F(KrActionTest, SetPlayToSampleMovesTheStateWithoutHooks)
{
    Add(eAction::Idle, "Loop");
    RecordingState& attack = Add(eAction::Attck, "Stop2");
    ASSERT_TRUE(machine.ChangeToState(eAction::Idle, 0.0f));
    log.clear();

    machine.SetPlayToSample(eAction::Attck, 0.05f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(machine.GetCurrentState(), eAction::Attck);
    EXPECT_FLOAT_EQ(player->time("Stop2"), 0.05f);
    EXPECT_TRUE(player->isPlaying("Stop2"));

    // The tic comes from the requested time, 0.5 s x 50 = 25, even though the clip lasts 0.1 s.
    machine.SetPlayToSample(eAction::Attck, 0.5f);
    EXPECT_EQ(attack.m_iFixedTic, 25);
    EXPECT_EQ(KrAction::GetFixedTicPerSecond(), 50);
}

TEST_F(KrActionTest, BodyCollisionIsOffOnlyInTheAttacksAndDeath)
{
    for (const auto& entry : EnumNames<eAction>::values) {
        // Written directly, with no state registered, because the answer depends on the id alone.
        machine.m_eStateID = entry.value;
        const bool off = entry.value == eAction::Attck || entry.value == eAction::Attck2 || entry.value == eAction::Die ||
                         entry.value == eAction::Attck3;
        EXPECT_EQ(machine.IsBodyCollsionCheck(), !off) << entry.name;
    }
}

}  // namespace
