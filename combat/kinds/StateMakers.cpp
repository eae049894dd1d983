// The state classes the kinds' rows may name, each made from its row's parameters in the order of its
// constructor (after the clip and the machine).

#include <memory>

#include "combat/actions/DamageAction.h"
#include "combat/kinds/KindAction.h"
#include "combat/kinds/MonsterSkills.h"
#include "combat/monsters/BowAttackAction.h"
#include "combat/monsters/CollsionMoveAttackAction.h"
#include "combat/monsters/DieAction.h"
#include "combat/monsters/IdleToWalkOrAttackAction.h"
#include "combat/monsters/JumpAttackStates.h"
#include "combat/monsters/NowPositonToCircleMoveAction.h"
#include "combat/monsters/PcTargetRunAction.h"
#include "combat/monsters/ReflectionMoveAction.h"
#include "combat/monsters/ShootSlowOBJOnMapAction.h"
#include "combat/monsters/StabAttckAction.h"

namespace {

using Params = std::vector<MonsterArg>;

// A row that has no list gives an empty one, and this turns it into nullopt. The constructors fed
// from here therefore get either nothing or a list with at least one state: {} becomes nullopt,
// {Attck} stays a list of one.
std::optional<std::vector<eAction>> NoneWhenEmpty(std::vector<eAction> ids)
{
    // The optional is spelled out because a bare vector and nullopt share no common type for the
    // two arms. ids is a by-value parameter, so moving from it costs the caller nothing.
    return ids.empty() ? std::nullopt : std::optional<std::vector<eAction>>(std::move(ids));
}

std::unique_ptr<ActionState> MakeWake(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    // The count is one more than the highest index read, here 11 for 0 to 10. A new parameter
    // means changing the count, the reads and the rows that name this class together.
    const StateParams p(params, 11, "IdleToWalkOrAttackAction");
    return std::make_unique<IdleToWalkOrAttackAction>(id, std::move(clip), machine, p.F(0), p.F(1), p.A(2), p.F(3), p.B(4),
                                                      p.F(5), p.B(6), NoneWhenEmpty(p.Actions(7)), p.F(8), p.B(9), p.B(10));
}

std::unique_ptr<ActionState> MakeBossIdle(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 4, "IdleToRunOrAttckAction");
    // The list goes on as it is, even when empty, whereas MakeWake would send nullopt for it.
    return std::make_unique<IdleToRunOrAttckAction>(id, std::move(clip), machine, p.Actions(0), p.B(1), p.F(2), p.F(3));
}

std::unique_ptr<ActionState> MakeLocal(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 1, "LocalAction");
    return std::make_unique<LocalAction>(id, std::move(clip), machine, p.A(0));
}

std::unique_ptr<ActionState> MakeDamage(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 3, "DamageAction");
    return std::make_unique<DamageAction>(id, std::move(clip), machine, p.A(0), p.B(1), p.B(2));
}

std::unique_ptr<ActionState> MakeDie(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 1, "DieAction");
    return std::make_unique<DieAction>(id, std::move(clip), machine, p.A(0));
}

std::unique_ptr<ActionState> MakeBow(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 7, "BowAttackAction");
    // An empty list of ints at index 4 stays an empty vector; it is not turned into nullopt.
    return std::make_unique<BowAttackAction>(id, std::move(clip), machine, p.F(0), p.I(1), p.B(2), p.I(3), p.Ints(4), p.F(5),
                                             p.B(6));
}

std::unique_ptr<ActionState> MakeSummons(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 6, "SummonsAction");
    std::vector<std::string> list = p.Strings(4);
    // Same rule as NoneWhenEmpty, for strings: named stays nullopt unless the row lists at least
    // one text, so the constructor can tell "no names given" from a list.
    std::optional<std::vector<std::string>> named;
    if (!list.empty()) {
        named = std::move(list);
    }
    return std::make_unique<SummonsAction>(id, std::move(clip), machine, p.F(0), p.F(1), p.F(2), p.A(3), std::move(named), p.I(5));
}

std::unique_ptr<ActionState> MakeHealer(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 1, "HealerAction");
    return std::make_unique<HealerAction>(id, std::move(clip), machine, p.A(0));
}

std::unique_ptr<ActionState> MakeRoar(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    // With no parameter to read, the object is an unnamed temporary that is gone after this line;
    // only its constructor matters, which gets the row's parameters, the count 0 and the class
    // name.
    StateParams(params, 0, "RoarAction");
    return std::make_unique<RoarAction>(id, std::move(clip), machine);
}

std::unique_ptr<ActionState> MakeWander(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 3, "NowPositonToCircleMoveAction");
    return std::make_unique<NowPositonToCircleMoveAction>(id, std::move(clip), machine, p.A(0), p.F(1), p.F(2));
}

std::unique_ptr<ActionState> MakeChase(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 6, "PcTargetRunAction");
    // The state at index 0 has to be in the row in any case; the list at index 1 may be empty and
    // then arrives as nullopt.
    return std::make_unique<PcTargetRunAction>(id, std::move(clip), machine, p.A(0), NoneWhenEmpty(p.Actions(1)), p.F(2), p.F(3),
                                               p.F(4), p.B(5));
}

std::unique_ptr<ActionState> MakeStab(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 12, "StabAttckAction");
    // Indices 0 to 4 are five floats in a row, so two of them swapped in a row would still be read
    // without a type clash. Check their order against the constructor, not against the kinds.
    return std::make_unique<StabAttckAction>(id, std::move(clip), machine, p.F(0), p.F(1), p.F(2), p.F(3), p.F(4), p.I(5), p.F(6),
                                             p.F(7), p.B(8), p.A(9), p.F(10), p.B(11));
}

std::unique_ptr<ActionState> MakeBounce(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 3, "ReflectionMoveAction");
    // The state sits at index 1 here, after a float, while the chase and the charge have it first.
    return std::make_unique<ReflectionMoveAction>(id, std::move(clip), machine, p.F(0), p.A(1), p.I(2));
}

std::unique_ptr<ActionState> MakeCharge(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 5, "CollsionMoveAttackAction");
    return std::make_unique<CollsionMoveAttackAction>(id, std::move(clip), machine, p.A(0), p.F(1), p.B(2), p.I(3), p.F(4));
}

std::unique_ptr<ActionState> MakeSlowSpell(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    // Also a class without parameters, handled by the same kind of temporary as in MakeRoar.
    StateParams(params, 0, "ShootSlowOBJOnMapAction");
    return std::make_unique<ShootSlowOBJOnMapAction>(id, std::move(clip), machine);
}

std::unique_ptr<ActionState> MakeTargetJump(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 3, "PcTargetJumpAttackAction");
    return std::make_unique<PcTargetJumpAttackAction>(id, std::move(clip), machine, p.A(0), p.F(1), p.F(2));
}

std::unique_ptr<ActionState> MakeLeap(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 7, "AttackJumpAction");
    // Seven values with the state at index 2 and floats around it; the first three have the same
    // kinds as those of MakeAfterJump, but the two part ways from index 3 on.
    return std::make_unique<AttackJumpAction>(id, std::move(clip), machine, p.F(0), p.F(1), p.A(2), p.F(3), p.F(4), p.F(5), p.F(6));
}

std::unique_ptr<ActionState> MakeAfterJump(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 9, "AttackAfterJumpAction");
    // For the first tree's row this reads 0.4, 0.76, Idle, true, -5, 5, 10, 1.2 and the weapon
    // BlueStone. The ints at 5 and 6 stand side by side, so only their order keeps the 5 and the
    // crate count 10 apart.
    return std::make_unique<AttackAfterJumpAction>(id, std::move(clip), machine, p.F(0), p.F(1), p.A(2), p.B(3), p.F(4), p.I(5),
                                                   p.I(6), p.F(7), p.W(8));
}

std::unique_ptr<ActionState> MakeStopMob(eAction id, std::string clip, KrAction* machine, const Params& params)
{
    const StateParams p(params, 2, "StopMobAttackAction");
    return std::make_unique<StopMobAttackAction>(id, std::move(clip), machine, p.S(0), p.F(1));
}

// The text is the name that rows use for the state class, so it must match them letter for letter,
// odd spellings included. These objects register their makers while the program's static objects
// are being built. The order between source files is not fixed at that stage, so a lookup by name
// can rely on all of them only once static initialization is over.
const StateRegistration wander("NowPositonToCircleMoveAction", &MakeWander);
const StateRegistration chase("PcTargetRunAction", &MakeChase);
const StateRegistration stab("StabAttckAction", &MakeStab);
const StateRegistration bounce("ReflectionMoveAction", &MakeBounce);
const StateRegistration charge("CollsionMoveAttackAction", &MakeCharge);
const StateRegistration slowSpell("ShootSlowOBJOnMapAction", &MakeSlowSpell);
const StateRegistration targetJump("PcTargetJumpAttackAction", &MakeTargetJump);
const StateRegistration leap("AttackJumpAction", &MakeLeap);
const StateRegistration afterJump("AttackAfterJumpAction", &MakeAfterJump);
const StateRegistration wake("IdleToWalkOrAttackAction", &MakeWake);
const StateRegistration bossIdle("IdleToRunOrAttckAction", &MakeBossIdle);
const StateRegistration local("LocalAction", &MakeLocal);
const StateRegistration damage("DamageAction", &MakeDamage);
const StateRegistration die("DieAction", &MakeDie);
const StateRegistration bow("BowAttackAction", &MakeBow);
const StateRegistration summons("SummonsAction", &MakeSummons);
const StateRegistration healer("HealerAction", &MakeHealer);
const StateRegistration roarState("RoarAction", &MakeRoar);
const StateRegistration stopMob("StopMobAttackAction", &MakeStopMob);

}  // namespace
