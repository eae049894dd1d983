#pragma once
// A monster kind as data: the behaviour table names the class, its arguments and its first state; the
// class's state rows (MonsterStateTable) name each state's id, class, clip and parameters in
// registration order. KindAction's set-up walks those rows; a kind with callbacks or own fields derives
// from it and binds what the rows name.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/monsters/MonsterBehaviourTable.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "framework/eWeapon.h"

class MonsterActor;

/// A behaviour class's name as a template argument.
template <size_t N>
struct KindName {
    char text[N] = {};
    constexpr KindName(const char (&value)[N]) { std::copy_n(value, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

/// The behaviour of a kind whose graph is its state rows.
class KindAction : public MonsterAction {
public:
    KindAction(std::string_view className, std::vector<MonsterArg> args);

    /// The behaviour class's name (the table's class column).
    std::string_view ClassName() const { return m_strClassName; }
    /// The constructor arguments from the behaviour table.
    const std::vector<MonsterArg>& Args() const { return m_args; }

    /// The base set-up, then every row's state registered in order (a later row of an id replaces the
    /// earlier), then the rows' callbacks bound.
    void Monsterinit(engine::ClipPlayer* animation, Actor* pActor) override;

    /// The monster this machine drives, or null.
    MonsterActor* Monster() const;

protected:
    /// Binds the callback a row names to its state; the base knows none (logged).
    virtual void BindCallback(std::string_view callback, ActionState& state);

private:
    std::string_view m_strClassName;
    std::vector<MonsterArg> m_args;
};

/// Makes a kind's behaviour of class T under its name.
template <KindName Name, class T = KindAction>
std::unique_ptr<MonsterAction> MakeKind(const std::vector<MonsterArg>& args)
{
    return std::make_unique<T>(Name.view(), args);
}

/// Registers a behaviour class with its state rows at start-up:
/// `const KindRegistration<"XAction"> reg({rows...});`.
template <KindName Name, class T = KindAction>
struct KindRegistration {
    explicit KindRegistration(std::vector<MonsterStateRow> rows)
    {
        MonsterStateTable::Register(Name.view(), std::move(rows));
        MonsterBehaviourTable::Register(Name.view(), &MakeKind<Name, T>);
    }
};

/// Registers a state class's maker at start-up.
struct StateRegistration {
    StateRegistration(std::string_view stateClass, MonsterStateMaker maker) { MonsterStateTable::RegisterState(stateClass, maker); }
};

/// Reads a state row's parameters by position, each of one type; a missing one or one of another type
/// throws std::invalid_argument (an int stands for a float).
class StateParams {
public:
    StateParams(const std::vector<MonsterArg>& params, size_t count, std::string_view stateClass);
    int I(size_t i) const;
    float F(size_t i) const;
    bool B(size_t i) const;
    eAction A(size_t i) const;
    std::string S(size_t i) const;
    eWeapon W(size_t i) const;
    std::vector<int> Ints(size_t i) const;
    std::vector<eAction> Actions(size_t i) const;
    std::vector<std::string> Strings(size_t i) const;

private:
    const MonsterArg& At(size_t i) const;
    [[noreturn]] void Wrong(size_t i, const char* type) const;
    const std::vector<MonsterArg>& m_params;
    std::string_view m_stateClass;
};

// Row helpers in the usual values of the common states; the parameters are the class's constructor's
// after the clip and the machine.
namespace kindrow {

using Ids = std::vector<eAction>;

/// An IdleToWalkOrAttackAction (waking idle, spawn and pose states).
MonsterStateRow Wake(eAction id, std::string clip, eAction eNext, Ids arr = {}, float fAniSpeed = 1.0f, bool bCollsion = true);
/// The usual Idle: "Idle", knock-back on.
MonsterStateRow Idle(eAction eNext, Ids arr = {});
/// The usual waking Spawn: knock-back off.
MonsterStateRow Spawn(eAction eNext = eAction::Idle, std::string clip = "Spawn", float fAniSpeed = 1.0f);
/// The plain Spawn: the clip, then eNext.
MonsterStateRow PlainSpawn(eAction eNext = eAction::Idle);
/// An IdleToRunOrAttckAction (boss idle).
MonsterStateRow BossIdle(Ids arr, bool bNowAttck = false);
MonsterStateRow Die();
MonsterStateRow Damage(eAction eNext);
/// A NowPositonToCircleMoveAction (wander).
MonsterStateRow Walk(eAction eNext = eAction::None, eAction id = eAction::Walk);
/// A PcTargetRunAction (chase).
MonsterStateRow Chase(eAction id, std::string clip, eAction eNext, float fCheckLen, Ids arr = {}, float fMoveRatio = 1.0f,
                      float fAniSpeed = 1.0f);
/// A BowAttackAction (ranged shot) of a monster.
MonsterStateRow Bow(eAction id, MonsterArg clip, MonsterArg fScale, MonsterArg iAttackTic, int iCount,
                    MonsterArg arrCrateTiming = std::vector<int>{}, bool bTarget = true, std::string_view callback = {});
/// A StabAttckAction (melee swing) with the usual fStartMove2/fEndMove2 -1, _bAttack, _fMinAngle -999.
MonsterStateRow Stab(eAction id, MonsterArg clip, float fAniSpeed, MonsterArg fStartMove, MonsterArg fEndMove,
                     float fAttackSpeed, float fAngle, int iAttackCount, eAction eNext, bool bAttack = true,
                     float fMinAngle = -999.0f);
/// A ReflectionMoveAction (bouncing run).
MonsterStateRow Bounce(std::string clip, float fRatio, eAction eNext, int iCount);
/// A SummonsAction.
MonsterStateRow Summons(eAction id, std::string clip, float fSummonTime, float fMin, float fMax, eAction eNext,
                        std::vector<std::string> list, int iCount);
/// A CollsionMoveAttackAction (charge).
MonsterStateRow Charge(eAction id, std::string clip, eAction eNext, float fMoveSpeedRatio, bool bDirection, int iCount,
                       float fCrateTime);
/// An AttackAfterJumpAction (leaps ending in a ring of shots).
MonsterStateRow AfterJump(eAction id, float fStartMove, float fEndMove, eAction eNext, bool bAttack, float fJumpLen, int iCount,
                          int iCrateCount, float fEffectScale);
/// An AttackJumpAction (leap and slam).
MonsterStateRow Leap(float fJumpLen, float fEffectScale);

}  // namespace kindrow

/// The ground-plane direction from `from` to `to`, normalised (zero when they stand on one spot).
engine::Vector3 GroundDirection(engine::Vector3 from, engine::Vector3 to);
/// Makes `shot` the shot callback of a ranged state; false (nothing bound) when the state is not one.
bool BindShot(ActionState& state, engine::Action<engine::Vector3> shot);
