// Hands the hero's state set the shared states of this layer.

#include "combat/actions/SharedHeroStates.h"
#include "combat/monsters/BowAttackAction.h"
#include "combat/monsters/IdleToAttck.h"
#include "combat/monsters/MonsterTargetRunAction.h"

namespace {

// The arguments come by value so that the name and the effect can be moved into the new state.
std::unique_ptr<ActionState> MakeIdle(IdleToAttckArgs a)
{
    return std::make_unique<IdleToAttck>(a.eStateID, std::move(a.strAnimName), a.krAction, a.iDelayTic,
                                         std::move(a.pEffectAction), a.fTimeSclae, a.bNotAttack);
}

std::unique_ptr<ActionState> MakeRun(const TargetRunArgs& a)
{
    return std::make_unique<MonsterTargetRunAction>(a.eStateID, a.strAnimName, a.krAction, a.eNextAction, a.fCheckLen,
                                                    a.fMoveRatio, a.fAniSpeed, a.bCollsion, a.bAssemble);
}

std::unique_ptr<ActionState> MakeShot(BowAttackArgs a)
{
    auto shot = std::make_unique<BowAttackAction>(a.eStateID, std::move(a.strAnimName), a.krAction, a.fScale, a.iAttackTic,
                                                  a.bMob, a.iCount, std::move(a.arrCrateTiming), a.fForceEndAni, a.bTarget);
    // The crate action is no constructor argument, so it is set here before the state is handed
    // out.
    shot->m_actionCrate = std::move(a.actionCrate);
    return shot;
}

// Initialising this constant registers the three makers during static initialisation, with no
// explicit call. Register must therefore work before main and must not rely on statics of other
// source files, whose order is not fixed.
const bool registered = [] {
    SharedHeroStates::Register(&MakeIdle, &MakeRun, &MakeShot);
    return true;
}();

}  // namespace
