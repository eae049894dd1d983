/*
 * Defines four dragon machines as tables of state rows, together with the states and set-up that
 * only these dragons use. Static objects at the end register a factory under each state's name and
 * then a table under each kind's name. A row holds the state id, the factory's name, the clip, the
 * arguments in the order the factory reads them, and sometimes a callback name that the kind's
 * BindCallback turns into a sound or an action. Once running, the states defined here move the
 * machine on through ChangeToState, when a timer runs out or a clip ends.
 */
#include "combat/kinds/DragonKinds.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/ColliderContorlbyAnimationEvent.h"
#include "combat/monsters/ComBackFlyAction.h"
#include "combat/monsters/FlightStates.h"
#include "combat/monsters/IdleToWalkOrAttackAction.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "combat/monsters/MonsterStateKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"

using engine::Vector3;
using namespace kindrow;
using E = eAction;

namespace {

// Second argument of each ChangeToState call in these states, so they all change over alike.
constexpr float Fade = 0.2f;
constexpr const char* Scream = "Sound/Monster/DragonScream";

// A null owner and a missing child both come back as null, so callers need a single test.
engine::SceneObject* Child(const Actor* owner, std::string_view name)
{
    engine::Transform* child = owner != nullptr ? owner->transform().find(name) : nullptr;
    return child != nullptr ? &child->gameObject() : nullptr;
}

// A model without the named child is skipped silently, which makes the effect children optional.
void SetShown(KrAction& machine, std::string_view child, bool shown)
{
    if (engine::SceneObject* object = Child(machine.m_pActor.get(), child)) {
        object->setActive(shown);
    }
}

// Looks the clip up in the world of the machine's body, so the body must be set before a state's
// constructor asks for its sound. Without a body the result is null.
std::shared_ptr<const engine::AudioClip> Clip(KrAction& machine, const char* path)
{
    Actor* owner = machine.m_pActor.get();
    return owner != nullptr ? engine::AudioClip::Find(owner->world(), path) : nullptr;
}

// Plays through the interface's sound player and not through a source on the dragon. A null clip
// is ignored, so states can pass on whatever the lookup gave them.
void PlayInterface(KrAction& machine, const std::shared_ptr<const engine::AudioClip>& clip)
{
    if (Actor* owner = machine.m_pActor.get(); owner != nullptr && clip) {
        owner->world().system<engine::ui::UiSystem>().sound().play(clip);
    }
}

// Links the callback name written in a row to the three values handed to SetSound.
struct PoseSound {
    std::string_view callback;
    const char* path;
    float fTime;
    float fPitch;
};

constexpr PoseSound Sounds[] = {
    {"ReassembleSound", "Sound/Monster/BoneDragon_Reassemble", 0.0f, 2.0f},
    {"CollapseSound", "Sound/Monster/BoneDragon_Collapse", 0.0f, 4.0f},
    {"TakeOffWhoosh", "Sound/Monster/BoneDragon_Whoosh_1", 1.3f, 1.0f},
    {"LandingWhoosh", "Sound/Monster/BoneDragon_Whoosh_1", 1.4f, 1.0f},
};

}  // namespace

// ------------------------------------------------------------------------------------------ bone dragons

void BoneDragonAction::BindCallback(std::string_view callback, ActionState& state)
{
    // Null for a state of another type, in which case the loop matches nothing and the name goes
    // to the base class. For a pose row with "CollapseSound", the loop finds the second entry and
    // calls SetSound with the collapse clip, 0.0 and 4.0.
    auto* pose = dynamic_cast<IdleToWalkOrAttackAction*>(&state);
    for (const PoseSound& sound : Sounds) {
        if (pose != nullptr && sound.callback == callback) {
            pose->SetSound(sound.path, sound.fTime, sound.fPitch);
            return;
        }
    }
    // Reached by names outside the table, and by names in the table when the state is not a pose.
    KindAction::BindCallback(callback, state);
}

void BoneDragonBossAction::Monsterinit(engine::ClipPlayer* animation, Actor* pActor)
{
    // Cleared first, so a machine initialised without a current world holds null and not an object
    // from an earlier run.
    go_Breath = engine::Ref<engine::SceneObject>();
    if (engine::World* world = engine::World::currentOrNull()) {
        go_Breath = engine::Ref<engine::SceneObject>(world->find("MagicIceBreath2"));
    }
    // The breath object is looked up by name in the world and hidden before the base
    // initialisation runs. A scene without it is accepted.
    if (engine::SceneObject* breath = go_Breath.get()) {
        breath->setActive(false);
    }
    BoneDragonAction::Monsterinit(animation, pActor);
}

// ------------------------------------------------------------------------------------ first chapter-3 dragon

void Chapter3DragonBossAction::Monsterinit(engine::ClipPlayer* animation, Actor* pActor)
{
    // The base set-up comes first; what follows adds the jaw volume and the zombie template that
    // belong to this dragon.
    KindAction::Monsterinit(animation, pActor);
    // The bite and the claw hurt through the jaw volume, switched on and off by their clips' events.
    auto* dragon = dynamic_cast<MonsterActor*>(pActor);
    // The volume needs a MonsterActor body, the BiteVolume child and a collider on that child. If
    // one of them is absent this block is skipped and the zombie set-up below still runs.
    engine::SceneObject* jaw = Child(pActor, "BiteVolume");
    auto* jawCollider = jaw != nullptr ? jaw->getComponent<engine::Collider>() : nullptr;
    if (dragon != nullptr && jawCollider != nullptr) {
        // A component already on the jaw is reused, so initialising again does not stack a second
        // one. The event component on the dragon's body is treated the same way.
        auto* volume = jaw->getComponent<MobWeaponCollision>();
        if (volume == nullptr) {
            volume = &jaw->addComponent<MobWeaponCollision>();
        }
        volume->m_MonsterActor = engine::Ref<MonsterActor>(dragon);
        auto* events = dragon->gameObject().getComponent<ColliderContorlbyAnimationEvent>();
        if (events == nullptr) {
            events = &dragon->gameObject().addComponent<ColliderContorlbyAnimationEvent>();
        }
        // The clip events arrive at the dragon's body while the collider sits on a child, so the
        // event component has to be told which collider to switch.
        events->m_Collider = engine::Ref<engine::Collider>(jawCollider);
        // Starts with the collider off; otherwise the jaw could hurt before the first attack clip
        // has switched it on.
        events->disabled_Collider();
    }
    // From here on the scene's zombie is turned into a template: found by name, hidden, and later
    // copied by CallZombie.
    go_mob = engine::Ref<engine::SceneObject>();
    if (engine::World* world = engine::World::currentOrNull()) {
        go_mob = engine::Ref<engine::SceneObject>(world->find("zombie_fatty_jump"));
    }
    if (engine::SceneObject* mob = go_mob.get()) {
        mob->setActive(false);
        if (auto* zombie = mob->getComponent<MonsterActor>()) {
            zombie->Delete_HPSlider();
        }
    }
}

void Chapter3DragonBossAction::BindCallback(std::string_view callback, ActionState& state)
{
    // MakeMonsterAttck builds the idle state with an empty action, and this fills it in for the
    // row that names "CallZombie". Both the state's type and the name must match, or the base
    // class gets the callback.
    auto* idle = dynamic_cast<IdleToMonsterAttck*>(&state);
    if (idle != nullptr && callback == "CallZombie") {
        idle->m_actattack = engine::Action<>(this, &Chapter3DragonBossAction::CallZombie);
        return;
    }
    KindAction::BindCallback(callback, state);
}

// Adds one zombie to the running waves. Each call makes a new copy, so the template stays hidden
// and can be used again.
void Chapter3DragonBossAction::CallZombie()
{
    // Without a template in the scene or without a wave manager the call does nothing.
    const engine::SceneObject* mob = go_mob.get();
    MonsterInfo* waves = MonsterInfo::Instance();
    if (mob == nullptr || waves == nullptr) {
        return;
    }
    // The copy goes under the wave manager's transform with fixed coordinates and scale, so its
    // place does not depend on where the dragon stands.
    auto* zombie = VoUtil::Get_Clone<MonsterActor>(*mob, &waves->transform(), Vector3(0.5f, 0.0f, -5.5f), Vector3::one());
    if (zombie == nullptr) {
        return;
    }
    // Monsterinit switched the template off, so the copy is switched on explicitly.
    zombie->gameObject().setActive(true);
    // Set before AddMonster, so the wave manager receives the zombie with the flag already
    // cleared.
    zombie->Spoil = false;
    waves->AddMonster(*zombie);
}

// The length of the sleep, between 3 and 7, is drawn once when the state is built and not on each
// entry, so two dragons usually wake at different times.
Chapter3DragonBossSleepAction::Chapter3DragonBossSleepAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction), SleepTime(VoUtil::RandomRange(3.0f, 7.0f))
{
    Init();
}

// Shows the sleep effect, which stays up until the timer in OnFixedUpdate runs out.
void Chapter3DragonBossSleepAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    SetShown(*m_KrAction, "SleepEffect", true);
}

// Counts the sleep down by the length of each physics step. With SleepTime at 5.0 and steps of
// 0.02, the dragon wakes after about 250 steps.
void Chapter3DragonBossSleepAction::OnFixedUpdate(eAction /*eStateID*/)
{
    SleepTime -= monsterstate::StepTime();
    if (SleepTime <= 0.0f) {
        // Refills the timer so that a further step arriving during the change-over does not
        // request Roar a second time.
        SleepTime = 100.0f;
        m_KrAction->ChangeToState(E::Roar, Fade);
        SetShown(*m_KrAction, "SleepEffect", false);
    }
}

// The scream is looked up once, when the state is built, and kept for both times this state plays
// it.
Chapter3DragonBossScreemAction::Chapter3DragonBossScreemAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_AC(Clip(*krAction, Scream))
{
    // Set ahead of Init, so the faster time scale is already in place when Init runs.
    m_fTimeScale = 1.5f;
    Init();
}

void Chapter3DragonBossScreemAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    PlayInterface(*m_KrAction, m_AC);
}

// Plays the scream again as the clip ends and moves on to AfterRoar, whose OnEnter plays the same
// sound once more.
void Chapter3DragonBossScreemAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    PlayInterface(*m_KrAction, m_AC);
    m_KrAction->ChangeToState(E::AfterRoar, Fade);
}

// Collects what the flames need while the machine is being built: the scream, the
// DragonAttackEffect child as template and the main hero. Each may be null, and the methods below
// test for that when they use them.
Chapter3DragonBossAfterScreemAction::Chapter3DragonBossAfterScreemAction(eAction eStateID, std::string strAnimName,
                                                                         KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_AC(Clip(*krAction, Scream)),
      go_attack(Child(krAction->m_pActor.get(), "DragonAttackEffect")),
      pc(monsterstate::MainHero())
{
    // A flame template without its own volume settings hurts the heroes it touches while it burns.
    if (engine::SceneObject* flame = go_attack.get(); flame != nullptr && flame->getComponent<MobWeaponCollision>() == nullptr) {
        flame->addComponent<MobWeaponCollision>();
    }
    // Ties the volume to this dragon, whether it was just added or came with the template. The
    // link is null when the body is not a MonsterActor.
    if (auto* volume = go_attack.get() != nullptr ? go_attack->getComponent<MobWeaponCollision>() : nullptr) {
        volume->m_MonsterActor = engine::Ref<MonsterActor>(dynamic_cast<MonsterActor*>(krAction->m_pActor.get()));
    }
    Init();
}

// Screams and schedules the flames. The flames run on their own timers and not on the clip, so its
// length does not change their number.
void Chapter3DragonBossAfterScreemAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    PlayInterface(*m_KrAction, m_AC);
    // The flames come even when the dragon has left the state, but not after it is gone.
    const engine::Ref<Actor> body(m_KrAction->m_pActor.get());
    Chapter3DragonBossAfterScreemAction* self = this;
    // Four timers run out 1, 2, 3 and 4 seconds after entry. Each looks up the hero's position
    // only when it fires, so a hero who keeps moving gets four flames in four different places.
    for (int d = 1; d <= 4; ++d) {
        Single::Coroutine()->WaitTime(engine::Action<>([body, self] {
                                          if (body.get() != nullptr) {
                                              self->Make_Attack();
                                          }
                                      }),
                                      static_cast<float>(d), false);
    }
}

// Drops one flame on the hero's current spot, or does nothing when the template or the hero is
// missing.
void Chapter3DragonBossAfterScreemAction::Make_Attack()
{
    const engine::SceneObject* flame = go_attack.get();
    // Prefers the hero stored at construction and asks for the current main hero only when that
    // reference has gone null.
    const PCActor* hero = pc.get() != nullptr ? pc.get() : monsterstate::MainHero();
    if (flame == nullptr || hero == nullptr) {
        return;
    }
    // Made without a parent, so the flame stays where it is put and does not follow the dragon.
    engine::SceneObject* copy = VoUtil::Get_Clone(*flame, nullptr);
    if (copy == nullptr) {
        return;
    }
    copy->setActive(true);
    copy->transform().setLocalScale(Vector3(2.5f, 2.5f, 2.5f));
    const Vector3 at = hero->transform().position();
    // Takes x and z from the hero but fixes the height at 1: a hero at (2, 0, -3) gets the flame
    // at (2, 1, -3), and one in mid-air gets it at the same height.
    copy->transform().setPosition(Vector3(at.x, 1.0f, at.z));
    if (ObjectPoolMgr* pools = MonoSingleton<ObjectPoolMgr>::Instance()) {
        // Enters the flame in the pool manager's list for the current stage, next to the timed
        // destruction below. Without a pool manager that destruction alone removes it.
        pools->m_dicNowStage.push_back(engine::Ref<engine::SceneObject>(copy));
    }
    // A flame is never reused: it goes when it ends.
    copy->world().destroy(*copy, FlameLife());
}

// A FlameLength component on the template sets the lifetime; without one, or without a template,
// the FlameSeconds constant applies.
float Chapter3DragonBossAfterScreemAction::FlameLife() const
{
    const engine::SceneObject* flame = go_attack.get();
    const FlameLength* length = flame != nullptr ? flame->getComponent<FlameLength>() : nullptr;
    return length != nullptr ? length->seconds : FlameSeconds;
}

// Returns to Idle when the clip ends. Flames whose timers are still running appear after the
// change.
void Chapter3DragonBossAfterScreemAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    m_KrAction->ChangeToState(E::Idle, Fade);
}

// Serves both the bite and the claw: the two rows differ in state id and clip, and what happens
// afterwards is the same.
Chapter3DragonBossAttackAction::Chapter3DragonBossAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction)
{
    Init();
}

// Does not pass the call on to LocalAction, unlike the sleep, scream and flame states above.
void Chapter3DragonBossAttackAction::OnEnter(eAction /*eStateID*/, int /*iFrame*/) {}

void Chapter3DragonBossAttackAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    // Draws from 0 to 49 lead to Idle and the rest to Idle2, so Idle comes up slightly more than
    // half the time.
    m_KrAction->ChangeToState(VoUtil::RandomRange(0, 98) < 50 ? E::Idle : E::Idle2, Fade);
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

using Params = std::vector<MonsterArg>;

std::unique_ptr<ActionState> MakeUpMove(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 3, "UpMoveAction");
    return std::make_unique<UpMoveAction>(id, std::move(clip), machine, p.A(0), p.F(1), p.F(2));
}

std::unique_ptr<ActionState> MakeFlyAttack(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    // The fourth argument is read as an int, so rows write 4 there and not 4.0f.
    const StateParams p(params, 5, "FlyAttackAction");
    return std::make_unique<FlyAttackAction>(id, std::move(clip), machine, p.A(0), p.F(1), p.F(2), p.I(3), p.F(4));
}

std::unique_ptr<ActionState> MakeFlyDive(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    // Has the same number of arguments as FlyAttackAction, but the fourth is a float here; a row
    // cannot switch between the two by changing the name alone.
    const StateParams p(params, 5, "FlyDiveAttackAction");
    return std::make_unique<FlyDiveAttackAction>(id, std::move(clip), machine, p.A(0), p.F(1), p.F(2), p.F(3), p.F(4));
}

/// vStartPos and _vStopPos as six numbers, then the next state and the clip speed.
std::unique_ptr<ActionState> MakeComeBack(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    // Undoes the flattening done by ComeBack: indices 0 to 2 are the start, 3 to 5 the stop, 6 the
    // next state and 7 the speed. From (0, 0.3, 30) to (0, 0.5, 10) arrives as 0, 0.3, 30, 0, 0.5,
    // 10.
    const StateParams p(params, 8, "ComBackFlyAction");
    return std::make_unique<ComBackFlyAction>(id, std::move(clip), machine, Vector3(p.F(0), p.F(1), p.F(2)),
                                              Vector3(p.F(3), p.F(4), p.F(5)), p.A(6), p.F(7));
}

/// The attack callback is the kind's, named by the row.
std::unique_ptr<ActionState> MakeMonsterAttck(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    // The action is passed empty and stays so unless the row names a callback that BindCallback
    // recognises.
    const StateParams p(params, 5, "IdleToMonsterAttck");
    return std::make_unique<IdleToMonsterAttck>(id, std::move(clip), machine, p.I(0), p.I(1), p.A(2), p.A(3), p.I(4),
                                                engine::Action<>());
}

// One factory for the states that take nothing from their row. The StateParams temporary is built
// only to state that zero arguments are expected, and is then dropped.
template <class T>
std::unique_ptr<ActionState> MakeOwn(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    StateParams(params, 0, "dragon state");
    return std::make_unique<T>(id, std::move(clip), machine);
}

// The quoted names are what the rows below refer to, so renaming one means changing its rows too.
// Objects in one source file are initialised in order of definition, which puts these factories in
// place before the kind tables that follow.
const StateRegistration upMove("UpMoveAction", &MakeUpMove);
const StateRegistration flyAttack("FlyAttackAction", &MakeFlyAttack);
const StateRegistration flyDive("FlyDiveAttackAction", &MakeFlyDive);
const StateRegistration comeBack("ComBackFlyAction", &MakeComeBack);
const StateRegistration monsterAttck("IdleToMonsterAttck", &MakeMonsterAttck);
const StateRegistration sleepState("Chapter3DragonBossSleepAction", &MakeOwn<Chapter3DragonBossSleepAction>);
const StateRegistration screamState("Chapter3DragonBossScreemAction", &MakeOwn<Chapter3DragonBossScreemAction>);
const StateRegistration breathState("Chapter3DragonBossAfterScreemAction", &MakeOwn<Chapter3DragonBossAfterScreemAction>);
const StateRegistration biteState("Chapter3DragonBossAttackAction", &MakeOwn<Chapter3DragonBossAttackAction>);

/// A waking pose between two states: no actions, homing 0.1, knock-back on.
MonsterStateRow Pose(eAction id, std::string clip, float seconds, eAction eNext, float fAniSpeed, bool bRotate,
                     std::string_view sound = {})
{
    // Writes the same value as shortest and longest time, which gives a pose a fixed length, and
    // leaves the list of choices empty so that eNext is its follower.
    return {id, "IdleToWalkOrAttackAction", std::move(clip),
            {seconds, seconds, eNext, -1.0f, true, fAniSpeed, true, Ids{}, 0.1f, true, bRotate}, sound};
}

/// A waking idle that picks among arr.
MonsterStateRow Picker(eAction id, std::string clip, float fMin, float fMax, eAction eNext, Ids arr, std::string_view sound = {})
{
    // Fills the same argument list as Pose, but with a time range, a list of choices and a fixed
    // speed of 1. A state may appear in arr more than once.
    return {id, "IdleToWalkOrAttackAction", std::move(clip),
            {fMin, fMax, eNext, -1.0f, true, 1.0f, true, std::move(arr), 0.1f, true, true}, sound};
}

// Takes the next state before the seconds, the reverse of Pose.
MonsterStateRow Climb(eAction id, std::string clip, eAction eNext, float seconds)
{
    return {id, "UpMoveAction", std::move(clip), {eNext, seconds, 1.0f}};
}

MonsterStateRow Wander(eAction eNext)
{
    return {E::Walk, "NowPositonToCircleMoveAction", std::string("Walk"), {eNext, 1.0f, 3.0f}};
}

// A row holds single values and not vectors, so both positions are spread into six numbers for
// MakeComeBack to put together again.
MonsterStateRow ComeBack(Vector3 from, Vector3 to, eAction eNext, std::string clip)
{
    return {E::ComeBackFly, "ComBackFlyAction", std::move(clip), {from.x, from.y, from.z, to.x, to.y, to.z, eNext, 1.0f}};
}

// Shared by the tables that GroundDragon builds. The bone dragon boss defines its own Attck row,
// with a flying clip and FlyStart as the state named in it.
MonsterStateRow GroundClaw()
{
    return {E::Attck, "StabAttckAction", std::string("Claw Attack"),
            {1.0f, 0.33f, 0.43f, 2.0f, 42.0f, 0, 0.62f, 0.75f, true, E::None, -999.0f, true}};
}

MonsterStateRow FlameBreath() { return Bow(E::Attck2, std::string("Flame Attack"), 0.5f, 30, 1); }

// Holds FlyStart2 and leads to FlyUp2. The Die row in GroundDragon names FlyStart2 as its
// argument, so the walking dragons' tables refer to this row.
MonsterStateRow UnusedTakeOff() { return Pose(E::FlyStart2, "Take Off", 2.867f, E::FlyUp2, 1.0f, true); }

// The walking dragons' rows: `head`, then the ground fight (claw, chase, breath, wander) with
// `idleClip` as the pause pose, then `tail`, in that order.
std::vector<MonsterStateRow> GroundDragon(std::vector<MonsterStateRow> head, const char* idleClip,
                                          std::initializer_list<MonsterStateRow> tail)
{
    // Takes over the head rows by move. The shared and tail rows come from initializer lists,
    // whose elements are const, so those are copied.
    std::vector<MonsterStateRow> rows = std::move(head);
    rows.insert(rows.end(), {
                                Pose(E::Idle2, idleClip, 1.0f, E::Attck2, 1.0f, true),
                                {E::Die, "DieAction", std::string("Die"), {E::FlyStart2}},
                                {E::Damage, "DamageAction", std::string("Get Hit"), {E::Idle, true, false}},
                                GroundClaw(),
                                Chase(E::Run, "Run", E::Attck, 3.5f, {E::Attck}, 3.75f),
                                FlameBreath(),
                                Wander(E::Idle2),
                            });
    rows.insert(rows.end(), tail);
    return rows;
}

// A walking bone dragon whose idle lists FlyStart three times and nothing else. The flight runs
// FlyStart, FlyUp, FlyAttack; Collapse, Reassemble and Idle form a separate chain, where only the
// first row names a sound.
const KindRegistration<"BoneDragonAction", BoneDragonAction> boneDragon(GroundDragon({
    Pose(E::Spawn, "Reassemble", 4.0f, E::Idle, 1.5f, true),
    Picker(E::Idle, "Idle", 1000.2f, 2000.0f, E::Run, {E::FlyStart, E::FlyStart, E::FlyStart}),
}, "Idle", {
    Pose(E::FlyStart, "Fly Backward", 1.867f, E::FlyUp, 1.0f, true),
    Climb(E::FlyUp, "Fly", E::FlyAttack, 2.0f),
    {E::FlyAttack, "FlyDiveAttackAction", std::string("Fly Glide"), {E::None, 1.0f, 1.0f, 2.0f, 60.0f}},
    Pose(E::Collapse, "Collapse", 1.0f, E::Reassemble, 4.0f, false, "CollapseSound"),
    Pose(E::Reassemble, "Reassemble", 3.0f, E::Idle, 2.0f, false),
    UnusedTakeOff(),
    Climb(E::FlyUp2, "Fly Forward", E::None, 3.0f),
}));

// Lists its rows in full and does not use GroundDragon, since it fights mainly from the air. One
// round goes FlyUp, Attck3, ComeBackFly, FlyToDowm and Idle; another goes FlyUp3, Fly, Attck and
// back to FlyStart. The choices at FlyStart repeat on purpose of weight: FlyUp stands there once,
// FlyUp2 twice and FlyUp3 three times.
const KindRegistration<"BoneDragonBossAction", BoneDragonBossAction> boneDragonBoss({
    Pose(E::Spawn, "Reassemble", 4.0f, E::Idle, 1.5f, true, "ReassembleSound"),
    Picker(E::Idle, "Idle", 1.2f, 2.0f, E::None, {E::FlyStart, E::FlyStart, E::FlyStart}),
    {E::Die, "DieAction", std::string("Death"), {E::None}},
    {E::Damage, "DamageAction", std::string("Got Hit 2"), {E::Idle, true, false}},
    {E::Fly, "PcTargetRunAction", std::string("Fly"), {E::Attck, Ids{}, 4.0f, 1.0f, 1.0f, false}},
    {E::Run, "PcTargetRunAction", std::string("Run"), {E::FlyStart, Ids{}, 1.0f, 1.0f, 1.0f, false}},
    Wander(E::Attck2),
    Picker(E::FlyStart, "Fly Backward", 1.867f, 1.867f, E::FlyUp, {E::FlyUp, E::FlyUp3, E::FlyUp2, E::FlyUp3, E::FlyUp2, E::FlyUp3},
           "TakeOffWhoosh"),
    UnusedTakeOff(),
    Climb(E::FlyUp2, "Fly Forward", E::None, 3.0f),
    Climb(E::FlyUp, "Fly", E::Attck3, 3.0f),
    Climb(E::FlyUp2, "Fly", E::FlyAttack, 3.0f),
    Climb(E::FlyUp3, "Fly", E::Fly, 3.0f),
    {E::Attck, "StabAttckAction", std::string("Fly Attack"),
     {1.0f, 0.286f, 0.75f, 2.0f, 42.0f, 1, -1.0f, -1.0f, true, E::FlyStart, -999.0f, false}},
    {E::FlyAttack, "FlyDiveAttackAction", std::string("Fly Glide"), {E::None, 1.0f, 1.0f, 4.0f, 120.0f}},
    Pose(E::Collapse, "Collapse", 1.0f, E::Reassemble, 4.0f, false, "CollapseSound"),
    Pose(E::Reassemble, "Reassemble", 3.0f, E::Idle, 2.0f, false),
    ComeBack(Vector3(0, 0.3f, 30), Vector3(0, 0.5f, 10), E::FlyToDowm, "Fly"),
    Pose(E::FlyToDowm, "Fly Backward", 1.2f, E::Idle, 1.0f, true, "LandingWhoosh"),
    {E::Attck3, "FlyAttackAction", std::string("Fly Glide"), {E::ComeBackFly, 1.0f, 1.0f, 4, 0.0f}},
});

// The only table here without flight states. After DragonSleep, Roar and AfterRoar the dragon
// alternates between Idle and its two attacks, and Idle2 can send it back to Roar for another set
// of flames. The Idle row names CallZombie, which ties the zombies to that state.
const KindRegistration<"Chapter3DragonBossAction", Chapter3DragonBossAction> chapter3Dragon({
    {E::DragonSleep, "Chapter3DragonBossSleepAction", std::string("Sleep"), {}},
    Die(),
    {E::Roar, "Chapter3DragonBossScreemAction", std::string("Scream"), {}},
    {E::AfterRoar, "Chapter3DragonBossAfterScreemAction", std::string("Flame Attack"), {}},
    {E::Idle, "IdleToMonsterAttck", std::string("Idle01"), {24, 24, E::Attck, E::Attck2, 50}, "CallZombie"},
    {E::Attck, "Chapter3DragonBossAttackAction", std::string("Basic Attack"), {}},
    {E::Attck2, "Chapter3DragonBossAttackAction", std::string("Claw Attack"), {}},
    {E::Idle2, "IdleToRunOrAttckAction", std::string("Idle02"), {Ids{E::Roar, E::Roar, E::Idle}, false, 1.0f, 1.5f}},
    {E::Damage, "DamageAction", std::string("Get Hit"), {E::None, true, false}},
});

// Shares the ground fight with the bone dragon and differs in clips, idle choices and flight.
// ComeBackFly leads to Spawn, whose clip is Land, so one row serves both the first arrival and the
// return from the air.
const KindRegistration<"Chapter3DragonBossAction2", Chapter3DragonBossAction2> chapter3Dragon2(GroundDragon({
    Pose(E::Spawn, "Land", 3.7f, E::Idle, 1.0f, true),
    Picker(E::Idle, "Idle01", 1.2f, 2.0f, E::Run, {E::Run, E::FlyStart, E::Walk}),
}, "Idle01", {
    Pose(E::FlyStart, "Take Off", 2.867f, E::FlyUp, 1.0f, true),
    Climb(E::FlyUp, "Fly Forward", E::FlyAttack, 3.0f),
    {E::FlyAttack, "FlyAttackAction", std::string("Fly Glide"), {E::None, 1.0f, 1.0f, 4, -4.0f}},
    ComeBack(Vector3(0, 0.3f, 17), Vector3(0, 0.25f, -5), E::Spawn, "Fly Forward"),
    UnusedTakeOff(),
    Climb(E::FlyUp2, "Fly Forward", E::None, 3.0f),
}));

}  // namespace
