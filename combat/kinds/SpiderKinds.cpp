// The spider kinds.

#include "combat/kinds/SpiderKinds.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/WeaponActor.h"
#include "combat/kinds/FieldKinds.h"
#include "combat/kinds/KindAction.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"

using namespace kindrow;
using E = eAction;

// The count given by the row is dropped and BeamCount goes to the leap in its place, so editing
// that number in a row does not change the ring. The fixed true fills the flag that plain leaps
// take from their rows, which is why this state has one parameter fewer.
Chapter3SpiderBossJumpAttackAction::Chapter3SpiderBossJumpAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                                                       float fAniSpeed, float fStartMove, float fEndMove,
                                                                       float fAttackSpeed, int /*iNum*/, bool bPcTarget,
                                                                       float fEffectScale)
    : JumpAttackAction(eStateID, std::move(strAnimName), krAction, fAniSpeed, fStartMove, fEndMove, fAttackSpeed, BeamCount,
                       bPcTarget, true, fEffectScale)
{
}

void Chapter3SpiderBossJumpAttackAction::OnFixedUpdate(eAction eStateID)
{
    MonsterActor* monster = monsterstate::Mob(*m_KrAction);
    // The beams take the place of the leap's small shots; the move and the body hit stay the leap's.
    if (monster != nullptr && monster->m_MonsterData && bCrateThrowObject && m_KrAction->GetAniNow() > RingTime) {
        // Cleared before the beams go out and before the base call below, so the ring is sent once
        // and the leap does not add its small shots in the same step.
        bCrateThrowObject = false;
        const engine::Vector3 me = monster->GetPosition(false);
        for (int i = 0; i < iCrateNum; ++i) {
            // The angles start from the world's forward axis, so the ring does not turn with the
            // boss. The division is between integers: 6 beams stand 60 degrees apart, while 7
            // would get steps of 51 and a last gap of 54. With a count of 0 the loop does not run,
            // so nothing is divided by it.
            vDirection = monsterstate::Turn(engine::Vector3::forward(), static_cast<float>((360 / iCrateNum) * i));
            // The beams start under or over the boss at a fixed height, whatever its own height is
            // in the middle of the leap.
            monsterstate::Shoot(eWeapon::Laserbeam4, engine::Vector3(me.x, RingHeight, me.z), engine::Quaternion::LookRotation(vDirection),
                                vDirection, *m_KrAction, monster->m_MonsterData->AttackSpeed);
        }
    }
    // Runs on each step, with or without a ring, because the leap's movement and body hit depend
    // on it.
    JumpAttackAction::OnFixedUpdate(eStateID);
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

// Unpacks a row's parameters by position, so the order and types must match the rows that name
// this state: four floats, the shot count, two flags and the effect scale.
std::unique_ptr<ActionState> MakeJump(eAction id, std::string clip, KrAction* machine, const std::vector<MonsterArg>& params)
{
    const StateParams p(params, 8, "JumpAttackAction");
    return std::make_unique<JumpAttackAction>(id, std::move(clip), machine, p.F(0), p.F(1), p.F(2), p.F(3), p.I(4), p.B(5), p.B(6),
                                              p.F(7));
}

// Takes seven parameters. The effect scale is at index 6 here, where a plain leap has its second
// flag, so rows of the two states cannot be swapped.
std::unique_ptr<ActionState> MakeSpiderBossJump(eAction id, std::string clip, KrAction* machine, const std::vector<MonsterArg>& params)
{
    const StateParams p(params, 7, "Chapter3SpiderBossJumpAttackAction");
    return std::make_unique<Chapter3SpiderBossJumpAttackAction>(id, std::move(clip), machine, p.F(0), p.F(1), p.F(2), p.F(3), p.I(4),
                                                                p.B(5), p.F(6));
}

// Rows find their state by this text, so it must equal the second field of the rows that use it.
const StateRegistration jump("JumpAttackAction", &MakeJump);
const StateRegistration spiderBossJump("Chapter3SpiderBossJumpAttackAction", &MakeSpiderBossJump);

// Fixes what the spiders' bites have in common, leaving the id, clip, hit window and attack speed
// to the caller.
MonsterStateRow Bite(eAction id, std::string clip, float fStartMove, float fEndMove, float fAttackSpeed)
{
    return Stab(id, std::move(clip), 1.0f, fStartMove, fEndMove, fAttackSpeed, -1.0f, 0, E::None);
}

MonsterStateRow Hunt(Ids arr, float fMin, float fMax)
{
    return {E::Idle, "IdleToRunOrAttckAction", std::string("Idle"), {std::move(arr), false, fMin, fMax}};
}

// These shared rows have to be defined above the tables: each table copies them during
// initialisation, which goes from top to bottom in the file.
const MonsterStateRow SpiderDie = Die();
const MonsterStateRow SpiderDamage{E::Damage, "DamageAction", std::string("Damage"), {E::None, true, false}};
const MonsterStateRow SpiderWalk = Chase(E::Walk, "Walk", E::Idle, 3.0f);

// The count is a MonsterArg and not an int so that a row can pass either a plain number or a
// KindArg. The eight values follow the order MakeJump reads.
MonsterStateRow SpiderLeap(eAction id, MonsterArg iNum, bool bPcTarget, float fEffectScale)
{
    return {id, "JumpAttackAction", std::string("JumpAttack2"), {0.5f, 0.0f, 0.5f, 0.7f, std::move(iNum), bPcTarget, true, fEffectScale}};
}

const KindRegistration<"SpiderAction"> spider({
    Hunt({E::Walk}, 0.7f, 1.2f),
    Bite(E::Attck, "Attack", 0.2f, 0.7f, 1.0f),
    SpiderDie,
    SpiderDamage,
    SpiderWalk,
});

const KindRegistration<"Spider_Summon"> spiderling({
    Hunt({E::Walk}, 0.7f, 1.2f),
    Bite(E::Attck, "Attack01", 0.13f, 0.43f, 1.5f),
    SpiderDie,
    SpiderDamage,
    SpiderWalk,
});

const KindRegistration<"SpiderBossAction"> spiderBoss({
    Hunt({E::JumpAttack, E::JumpAttack, E::JumpAttack}, 1.8f, 3.5f),
    Bite(E::Attck, "Attack", 0.2f, 0.7f, 1.0f),
    SpiderLeap(E::JumpAttack, 6, true, 1.7f),
    SpiderDie,
    SpiderDamage,
    SpiderWalk,
});

// The leap takes the Attck id, so this spider has no bite. Its shot count is argument 0 of the
// kind, which lets several monsters share the table with different counts.
const KindRegistration<"JumpSpiderAction"> jumpSpider({
    Hunt({E::Attck}, 1.5f, 2.0f),
    SpiderLeap(E::Attck, KindArg{0}, false, 0.7f),
    SpiderDie,
    SpiderDamage,
    SpiderWalk,
});

// Written out by hand because SpiderLeap names the plain leap and passes eight parameters, while
// this state reads seven.
const KindRegistration<"Chapter3SpiderBossAction"> chapter3SpiderBoss({
    Hunt({E::Walk, E::JumpAttack, E::Attck}, 1.0f, 2.0f),
    Bite(E::Attck, "Attack", 0.2f, 0.7f, 1.0f),
    {E::JumpAttack, "Chapter3SpiderBossJumpAttackAction", std::string("JumpAttack2"), {0.5f, 0.0f, 0.5f, 0.7f, 6, true, 1.7f}},
    SpiderDie,
    SpiderDamage,
    SpiderWalk,
});

// This spider summons where the others bite, and it uses the plain walk in place of the shared
// chase. The monster list in its summoning row is empty, and the two zeros hold the place of the
// stay that is set on binding.
const KindRegistration<"Spider_GreenAction", RowStaySummoner<0>> greenSpider({
    {E::Idle, "IdleToWalkOrAttackAction", std::string("Idle"),
     {2.0f, 3.0f, E::Attck, -1.0f, true, 1.0f, true, Ids{E::Attck, E::Walk, E::Attck, E::Walk}, 0.2f, true, true}},
    Walk(),
    // The stay is the row's SummonsDalyTime (set on binding).
    Summons(E::Attck, "Attack02", 0.9f, 0.0f, 0.0f, E::Idle, {}, 3),
    SpiderDie,
    SpiderDamage,
});

}  // namespace
