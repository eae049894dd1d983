// The zombie kinds and bosses.

#include "combat/kinds/ZombieKinds.h"

#include "combat/actions/KrAction.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/ParticleCollision2.h"
#include "engine/core/SceneObject.h"
#include "framework/MonoSingleton.h"
#include "framework/VoCoroutineSGT.h"

using namespace kindrow;
using E = eAction;

// The fifth attack is made by its row without a hit volume, because a row cannot name a scene
// object; the volume is found here, once the actor is known.
void Chapter3ZombieKingBossAction::Monsterinit(engine::ClipPlayer* animation, Actor* pActor)
{
    // Has to come first: the lookup of Attck4 below needs the states that the base class makes
    // from the rows.
    KindAction::Monsterinit(animation, pActor);
    auto* king = dynamic_cast<MonsterActor*>(pActor);
    // An actor that is not a MonsterActor gives a null king and so no hits; the method then ends
    // and the attack keeps its empty reference.
    ParticleCollision2* hits = king != nullptr ? king->gameObject().getComponentInChildren<ParticleCollision2>(true) : nullptr;
    if (hits == nullptr) {
        return;
    }
    hits->Set_MonsterActoer(king);
    // The cast covers both a missing state and a state of another class under Attck4; in either
    // case nothing is handed over.
    if (auto* attack = dynamic_cast<Chapter3ZombieKingAttak5Action*>(GetStateInfo(eAction::Attck4))) {
        attack->m_Attack = engine::Ref<engine::SceneObject>(&hits->gameObject());
    }
}

Chapter3ZombieKingAttak5Action::Chapter3ZombieKingAttak5Action(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                                               engine::SceneObject* goattack)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_Attack(goattack)
{
    Init();
}

void Chapter3ZombieKingAttak5Action::OnEnter(eAction eStateID, int iFrame)
{
    // The base class enters the state before the volume is looked at, so the attack still starts
    // when there is no volume.
    LocalAction::OnEnter(eStateID, iFrame);
    engine::SceneObject* volume = m_Attack.get();
    if (volume == nullptr) {
        return;
    }
    volume->setActive(false);
    if (VoCoroutineSGT* scheduler = MonoSingleton<VoCoroutineSGT>::Instance()) {
        // The callback holds its own copy of the reference and not this, so it does not depend on
        // the state still existing when the time is up. It asks for the object again at that
        // point, because the object may be gone by then.
        const engine::Ref<engine::SceneObject> shown = m_Attack;
        scheduler->WaitTime(
            [shown] {
                if (engine::SceneObject* object = shown.get()) {
                    object->setActive(true);
                }
            },
            HiddenSeconds);
    }
}

void Chapter3ZombieKingAttak5Action::OnEndAnim(eAction /*eStateID*/, int /*iFrame*/)
{
    // The follow-up is fixed here and not taken from the row, so a kind that uses this state needs
    // a row for Run.
    m_KrAction->ChangeToState(eAction::Run, 0.2f);
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

std::unique_ptr<ActionState> MakeAttack5(eAction id, std::string clip, KrAction* machine, const std::vector<MonsterArg>& params)
{
    StateParams(params, 0, "Chapter3ZombieKingAttak5Action");
    // The null volume is a placeholder until Monsterinit of the chapter-3 king fills it; in a kind
    // without that step the attack plays with no volume to hide or show.
    return std::make_unique<Chapter3ZombieKingAttak5Action>(id, std::move(clip), machine, nullptr);
}

const StateRegistration attack5("Chapter3ZombieKingAttak5Action", &MakeAttack5);

// Apart from None, the states named as targets have rows of their own: the chase fills Run, the
// stab fills Attck. Keep that so when changing a target.
const KindRegistration<"ZombieCommonerAction"> commoner({
    Idle(E::Run),
    Stab(E::Attck, std::string("Attack"), 1.3f, 0.2f, 0.3f, 2.0f, -1.0f, 0, E::None),
    Die(),
    Damage(E::Run),
    Chase(E::Run, "Run", E::Attck, 3.0f),
    PlainSpawn(E::Idle),
});

// The attack is a circle of three rows: Idle names AttackStart, AttackStart names Attck, and Attck
// names Idle again. The two charges are separate states because each plays its own clip.
const KindRegistration<"ZombieFattyAction"> fatty({
    Spawn(E::Walk, "Spawn1"),
    Idle(E::AttackStart),
    Charge(E::Attck, "AttackLoop", E::Idle, 1.0f, false, 2, -1.0f),
    Die(),
    Damage(E::Idle),
    Walk(),
    Charge(E::AttackStart, "AttackStart", E::Attck, 0.8f, true, 0, -1.0f),
});

// Here the charge loop names Walk instead of Idle, and Walk names Attck2, so the bow attack
// follows on the charge by way of the walk.
const KindRegistration<"ZombieFattyBossAction"> fattyBoss({
    Spawn(E::Idle, "Spawn1"),
    Idle(E::AttackStart, {E::AttackStart, E::Walk}),
    Charge(E::Attck, "AttackLoop", E::Walk, 0.75f, false, 4, 2.5f),
    Bow(E::Attck2, std::string("Attack"), 2.8f, 35, 4),
    Die(),
    Damage(E::Idle),
    Walk(E::Attck2),
    Charge(E::AttackStart, "AttackStart", E::Attck, 0.8f, true, 0, -1.0f),
});

const KindRegistration<"ZombieFattyDisgorgeAction"> disgorge({
    Spawn(E::Walk, "Spawn1"),
    Idle(E::Attck),
    Bow(E::Attck, std::string("Attack"), 1.0f, 35, 1),
    Die(),
    Damage(E::Idle),
    Walk(),
});

// The jump row is written out in full, so its values must follow MakeTargetJump: Idle is the state
// at index 0, 0.05 and 0.33 are the floats at 1 and 2.
const KindRegistration<"ZombieFattyJumpAction"> fattyJump({
    Spawn(E::Walk, "Spawn2"),
    Idle(E::Attck),
    {E::Attck, "PcTargetJumpAttackAction", std::string("AttackEnd"), {E::Idle, 0.05f, 0.33f}},
    Die(),
    Damage(E::Idle),
    Walk(),
});

// Shared by both zombie kings. close goes into the Run row only, and each state in it needs a row:
// Attck3 has one here, anything more must be added by the caller.
std::vector<MonsterStateRow> ZombieKingRows(std::vector<eAction> close)
{
    return {
        Spawn(E::Walk),
        Idle(E::Attck, {E::Attck, E::Attck2, E::Run}),
        Bow(E::Attck2, std::string("Attack2"), 1.5f, 38, 2),
        Bow(E::Attck, std::string("Attack3"), 1.1f, 40, 2),
        Die(),
        Damage(E::Idle),
        Walk(),
        Chase(E::Run, "Run", E::Idle, 1.5f, std::move(close), 3.0f),
        Stab(E::Attck3, std::string("Attack1"), 1.0f, 0.2f, 0.3f, 2.0f, 60.0f, 0, E::None),
    };
}

const KindRegistration<"ZombieKingAction"> zombieKing(ZombieKingRows({E::Attck3}));

std::vector<MonsterStateRow> Chapter3KingRows()
{
    // Attck4 is in the list for this king only, so its row has to be added along with it. The
    // empty braces at the end of that row match the count 0 in MakeAttack5.
    std::vector<MonsterStateRow> rows = ZombieKingRows({E::Attck3, E::Attck4});
    rows.push_back({E::Attck4, "Chapter3ZombieKingAttak5Action", std::string("Attack5"), {}});
    return rows;
}

// The second template argument is needed here: it brings in the Monsterinit that hands the hit
// volume to the fifth attack.
const KindRegistration<"Chapter3ZombieKingBossAction", Chapter3ZombieKingBossAction> chapter3King(Chapter3KingRows());

// The chase is filed under Walk with the walk clip, so it takes the place of the plain Walk row
// that other kinds have.
const KindRegistration<"ZombieMurdererAction"> murderer({
    Idle(E::Walk),
    Die(),
    Damage(E::Walk),
    Chase(E::Walk, "Walk", E::Attck, 10.0f),
    Bow(E::Attck, std::string("Attack3"), 1.0f, 12, 1),
    PlainSpawn(E::Idle),
});

const KindRegistration<"ZombieMurderer2Action"> murderer2({
    Idle(E::Run),
    Stab(E::Attck, std::string("Attack2"), 1.0f, 0.3f, 0.43f, 5.0f, -1.0f, 1, E::None),
    Die(),
    Damage(E::Run),
    Chase(E::Run, "Run", E::Attck, 3.0f),
    Spawn(E::Run),
});

const KindRegistration<"ZombieMurdererBossAction"> murdererBoss({
    Idle(E::Attck, {E::Attck, E::Attck2}),
    Die(),
    Damage(E::None),
    Walk(),
    Bow(E::Attck2, std::string("Attack3"), 1.0f, 20, 1),
    Bow(E::Attck, std::string("Attack2"), 1.0f, 6, 2, std::vector<int>{13, 13, 13}),
    Spawn(),
});

// Braces again make a difference: this timing list has two entries of 10, while parentheses would
// give ten of them.
const KindRegistration<"ZombieSnapperAction"> snapper({
    Spawn(E::Walk, "Spawn", 0.5f),
    Idle(E::Attck),
    Die(),
    Damage(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack"), 1.0f, 20, 1, std::vector<int>{10, 10}),
});

const KindRegistration<"ZombieSnapperDivisionAction"> snapperDivision({
    Spawn(E::Run, "Spawn", 0.5f),
    Idle(E::Attck),
    Die(),
    Damage(E::Run),
    Bounce("Run", 1.0f, E::None, 0),
});

}  // namespace
