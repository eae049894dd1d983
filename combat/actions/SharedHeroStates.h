#pragma once
// The hero's state set uses three behaviour states of the monster runtime (the idle decision, the
// chase and the ranged shot), which live a layer above. That layer registers their makers here when
// the program starts; the hero's set asks for them by these records.

#include <memory>
#include <string>
#include <vector>

#include "combat/actions/ActionState.h"
#include "combat/actions/eAction.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"

class KrAction;

/// The decision state's construction values.
struct IdleToAttckArgs {
    eAction eStateID = eAction::Idle;
    std::string strAnimName;
    KrAction* krAction = nullptr;
    int iDelayTic = 0;
    /// Run on every entry (empty: none).
    engine::Action<> pEffectAction;
    float fTimeSclae = 1.0f;
    bool bNotAttack = false;
};

/// The chase state's construction values (the ignored ones are not carried).
struct TargetRunArgs {
    eAction eStateID = eAction::MonsterTargetRun;
    std::string strAnimName;
    KrAction* krAction = nullptr;
    eAction eNextAction = eAction::Idle;
    float fCheckLen = 1.5f;
    float fMoveRatio = 1.0f;
    float fAniSpeed = 1.0f;
    bool bCollsion = true;
    bool bAssemble = false;
};

/// The shot state's construction values.
struct BowAttackArgs {
    eAction eStateID = eAction::ArrowAttck;
    std::string strAnimName;
    KrAction* krAction = nullptr;
    float fScale = 1.0f;
    int iAttackTic = 0;
    bool bMob = false;
    int iCount = 1;
    std::vector<int> arrCrateTiming;
    float fForceEndAni = -1.0f;
    bool bTarget = true;
    /// Replaces the weapon's own shot; gets the target point (empty: the weapon shoots).
    engine::Action<engine::Vector3> actionCrate;
};

/// The registered makers; a maker not registered gives a plain state with the clip.
class SharedHeroStates {
public:
    using IdleMaker = std::unique_ptr<ActionState> (*)(IdleToAttckArgs args);
    using RunMaker = std::unique_ptr<ActionState> (*)(const TargetRunArgs& args);
    using ShotMaker = std::unique_ptr<ActionState> (*)(BowAttackArgs args);

    static void Register(IdleMaker idle, RunMaker run, ShotMaker shot);

    static std::unique_ptr<ActionState> MakeIdle(IdleToAttckArgs args);
    static std::unique_ptr<ActionState> MakeRun(const TargetRunArgs& args);
    static std::unique_ptr<ActionState> MakeShot(BowAttackArgs args);
};
