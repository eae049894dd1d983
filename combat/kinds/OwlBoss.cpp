/*
 * Drives the owl boss's flight and registers its state graph. The take-off state shows an effect,
 * lifts the owl when its clip ends and switches to the flying state, which moves the owl along
 * three fixed lines by a progress value t and then returns to Idle. On the way it clones a bomb
 * template under short-lived holder objects that destroy themselves once empty. Both states look
 * up their child objects when constructed, so the machine's actor must be set by then.
 */
#include "combat/kinds/OwlBoss.h"

#include "combat/actions/KrAction.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/VoUtil.h"

using engine::Vector3;
using namespace kindrow;
using E = eAction;

namespace {

constexpr float Fade = 0.2f;

// Dereferences the machine, which must not be null; a missing actor or child gives null, and the
// states then go without the effect or the bombs.
engine::SceneObject* Child(KrAction& machine, std::string_view name)
{
    const Actor* owner = machine.m_pActor.get();
    engine::Transform* child = owner != nullptr ? owner->transform().find(name) : nullptr;
    return child != nullptr ? &child->gameObject() : nullptr;
}

struct Run {
    Vector3 from;
    Vector3 to;
    float extraSpeed;
    /// Ascending: passing thresholds[i] (and not the next) drops bomb i.
    std::array<float, 5> thresholds;
    // How many thresholds count; entries past it are padding. The 2.0 in the four-bomb runs could
    // not be passed anyway, as a run ends at t = 1.
    int bombs;
};

// In the first run the bombs fall around the centre: t = 0.425 is x = -3.75 and t = 0.575 is x =
// 3.75. The third run starts where the second ends.
const std::array<Run, 3> Runs{{
    {{-25, 0, 0}, {25, 0, 0}, 0.0f, {0.425f, 0.475f, 0.525f, 0.575f, 2.0f}, 4},
    {{0, 0, 25}, {0, 0, -30}, 0.0f, {0.4f, 0.45f, 0.5f, 0.55f, 2.0f}, 4},
    {{0, 0, -30}, {0, 0, 6}, 0.2f, {0.7f, 0.75f, 0.8f, 0.85f, 0.9f}, 5},
}};

}  // namespace

void EmptyHolderCleanup::FixedUpdate()
{
    if (transform().childCount() == 0) {
        world().destroy(gameObject());
    }
}

// ------------------------------------------------------------------------------------------- take-off

OwlBossTeleportAction::OwlBossTeleportAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction), go_Effect(Child(*krAction, "TeleportEffect"))
{
    Init();
}

void OwlBossTeleportAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    if (engine::SceneObject* effect = go_Effect.get()) {
        effect->setActive(true);
    }
}

void OwlBossTeleportAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    if (engine::SceneObject* effect = go_Effect.get()) {
        effect->setActive(false);
    }
    if (auto* owl = dynamic_cast<MonsterActor*>(m_KrAction->m_pActor.get())) {
        // A passing position only: the first fixed step of the flight places the owl on the first
        // run's line.
        owl->SetPosition(Vector3(0, 0, 30), false, false, 0.1f);
    }
    m_KrAction->ChangeToState(E::FlyAttack, Fade);
}

// ---------------------------------------------------------------------------------------------- runs

OwlBossFlyAction::OwlBossFlyAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction), go_Attack(Child(*krAction, "OwlBossBomb"))
{
    // A bomb template without its own volume settings flies at the hero and ends on contact.
    if (engine::SceneObject* bomb = go_Attack.get(); bomb != nullptr && bomb->getComponent<MobWeaponCollision>() == nullptr) {
        auto& volume = bomb->addComponent<MobWeaponCollision>();
        volume.MobWeaponType = 2;
        volume.Destroy_AfterCollision = true;
    }
    Init();
}

void OwlBossFlyAction::OnEnter(eAction eStateID, int iFrame)
{
    // Each entry starts again at the first run, even if an earlier flight was cut short.
    LocalAction::OnEnter(eStateID, iFrame);
    Initiate(0);
}

// The drop flags belong to one run, so they are cleared with t; otherwise the next run would drop
// no bomb at an index already used. count must be 0 to 2, as it indexes Runs.
void OwlBossFlyAction::Initiate(int count)
{
    t = 0.0f;
    arr_EnableAttack.fill(false);
    Count = static_cast<unsigned char>(count);
}

void OwlBossFlyAction::OnFixedUpdate(eAction /*eStateID*/)
{
    const Run& run = Runs[Count];
    const float step = monsterstate::StepTime();
    // Progress is 0.1 per second, so a run takes 10 s whatever its length. The third adds 0.2 and
    // takes about 3.3 s.
    t += step * 0.1f + step * run.extraSpeed;
    if (Actor* owl = m_KrAction->m_pActor.get()) {
        // t can overshoot 1 on the last step, so it is clamped to stop the owl exactly at the end
        // point.
        owl->transform().setPosition(Vector3::Lerp(run.from, run.to, std::min(t, 1.0f)));
        owl->transform().lookAt(run.to);
    }
    if (t >= 1.0f) {
        if (Count < 2) {
            Initiate(Count + 1);
        } else {
            m_KrAction->ChangeToState(E::Idle, Fade);
        }
        return;
    }
    // Searches from the highest threshold down and stops at the first one passed, so a step drops
    // at most one bomb. If one step crossed two thresholds, the earlier bomb would be skipped.
    for (int index = run.bombs - 1; index >= 0; --index) {
        if (t > run.thresholds[static_cast<size_t>(index)]) {
            Make_Attack(index);
            break;
        }
    }
}

void OwlBossFlyAction::Make_Attack(int index)
{
    if (arr_EnableAttack[static_cast<size_t>(index)]) {
        return;
    }
    // A threshold stays passed for many steps, and this flag keeps it to one bomb. It is set
    // before the checks below, so a missing template is not tried again on each step.
    arr_EnableAttack[static_cast<size_t>(index)] = true;
    const engine::SceneObject* bomb = go_Attack.get();
    Actor* owl = m_KrAction->m_pActor.get();
    if (bomb == nullptr || owl == nullptr) {
        return;
    }
    auto* copy = VoUtil::Get_Clone<MobWeaponCollision>(*bomb, nullptr);
    if (copy == nullptr) {
        return;
    }
    engine::SceneObject& holder = owl->world().createObject("Temp");
    holder.transform().setPosition(owl->transform().position() + Vector3(0, 2, 0));
    // The bomb must become a child within this same call; a fixed step that found the holder still
    // empty would destroy it.
    holder.addComponent<EmptyHolderCleanup>();
    copy->m_MonsterActor = engine::Ref<MonsterActor>(dynamic_cast<MonsterActor*>(owl));
    copy->transform().setParent(&holder.transform(), false);
    // Activated last, when the bomb already has its owner and its place under the holder.
    copy->gameObject().setActive(true);
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

// Builds either flight state for the registrations below; both take no parameters, and their rows
// pass an empty list.
template <class T>
std::unique_ptr<ActionState> MakeOwn(eAction id, std::string clip, KrAction* machine, const std::vector<MonsterArg>& params)
{
    StateParams(params, 0, "owl boss state");
    return std::make_unique<T>(id, std::move(clip), machine);
}

const StateRegistration teleport("OwlBossTeleportAction", &MakeOwn<OwlBossTeleportAction>);
const StateRegistration fly("OwlBossFlyAction", &MakeOwn<OwlBossFlyAction>);

// Gives 26 entries: 24 first, then 1 twenty-five times.
std::vector<int> OwlShotTiming()
{
    std::vector<int> timing{24};
    timing.insert(timing.end(), 25, 1);
    return timing;
}

// The idle row lists Attck twice and FlyUp once, so an even draw would pick the ground attack two
// times in three. FlyUp leads to FlyAttack in code, not through a row parameter.
const KindRegistration<"OwlBossAction", OwlBossAction> owlBoss({
    {E::Idle, "IdleToRunOrAttckAction", std::string("Idle"), {Ids{E::Attck, E::Attck, E::FlyUp}, false, 1.0f, 2.0f}},
    Die(),
    {E::Walk, "NowPositonToCircleMoveAction", std::string("Idle"), {E::None, 3.0f, 1.0f}},
    {E::Attck, "BowAttackAction", std::string("Attack_NoEvent"), {0.4f, 20, true, 1, OwlShotTiming(), -1.0f, true}},
    {E::FlyUp, "OwlBossTeleportAction", std::string("Victory"), {}},
    {E::FlyAttack, "OwlBossFlyAction", std::string("Fly"), {}},
    {E::Damage, "DamageAction", std::string("Damage"), {E::None, true, false}},
});

}  // namespace
