#pragma once
// Which behaviour each monster kind gets: the class by name, its constructor arguments and the state the
// monster starts in. The kinds' classes register a maker under their class name; a class nobody
// registered yet gives the plain behaviour (Idle, Spawn, Damage, Die), so waves still play.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "combat/actions/ActionState.h"
#include "combat/actions/MonsterAction.h"
#include "combat/actions/eAction.h"
#include "data/eMonster.h"

/// A projectile kind named in a behaviour's arguments (its eWeapon name).
struct MonsterWeapon {
    std::string name;
    bool operator==(const MonsterWeapon&) const = default;
};

/// In a state row: the kind class's own constructor argument of this index (the data-driven classes).
struct KindArg {
    int index = 0;
    bool operator==(const KindArg&) const = default;
};

/// One constructor argument: a tic or count, a fraction or speed, a clip name, a projectile, shot timings;
/// in state rows also a flag, a state id, a list of state ids or of resource names, or a kind argument.
using MonsterArg = std::variant<int, float, std::string, MonsterWeapon, std::vector<int>, bool, eAction,
                                std::vector<eAction>, std::vector<std::string>, KindArg>;

/// One row of the behaviour table.
struct MonsterBehaviourRow {
    eMonster kind = eMonster::Spider;
    /// The behaviour class; empty: the kind gets no behaviour at all.
    std::string_view className;
    std::vector<MonsterArg> args;
    /// The state the monster starts in.
    eAction first = eAction::Idle;
};

/// Makes a kind's behaviour from its row's arguments.
using MonsterBehaviourMaker = std::unique_ptr<MonsterAction> (*)(const std::vector<MonsterArg>& args);

/// The behaviour table and the makers registered by class name.
class MonsterBehaviourTable {
public:
    /// The row of a kind; null outside the table.
    static const MonsterBehaviourRow* Row(eMonster kind);
    /// Number of rows (one per kind).
    static int Count();
    /// Registers a class's maker (static registration in the class's file); a later one replaces it.
    static void Register(std::string_view className, MonsterBehaviourMaker maker);
    /// The behaviour of a kind: its class's maker, or the plain behaviour while the class is not
    /// registered; null for a kind without behaviour.
    static std::unique_ptr<MonsterAction> Create(eMonster kind);
};

/// One state of a kind's graph, in registration order: its id, its state class (by name), its clip and
/// the state class's constructor parameters after the clip and the machine, in declared order. A kind's
/// callback bound to the state (such as "GetThrowInfo") is named here and stays code of the kind.
struct MonsterStateRow {
    MonsterStateRow() = default;
    MonsterStateRow(eAction id_, std::string_view stateClass_, MonsterArg clip_, std::vector<MonsterArg> params_,
                    std::string_view callback_ = {})
        : id(id_), stateClass(stateClass_), clip(std::move(clip_)), params(std::move(params_)), callback(callback_)
    {
    }
    eAction id = eAction::None;
    std::string_view stateClass;
    MonsterArg clip;
    std::vector<MonsterArg> params;
    std::string_view callback;
};

/// Makes a state of a class from its row (clip resolved); throws std::invalid_argument when the
/// parameters do not fit the class's constructor.
using MonsterStateMaker = std::unique_ptr<ActionState> (*)(eAction id, std::string clip, KrAction* machine,
                                                          const std::vector<MonsterArg>& params);

/// The kinds' state graphs by behaviour class, and the state classes they may use by name.
class MonsterStateTable {
public:
    /// The rows of a behaviour class; null for a class without state rows.
    static const std::vector<MonsterStateRow>* Rows(std::string_view className);
    /// Every behaviour class with state rows, by name.
    static std::vector<std::string_view> Classes();
    /// Registers a behaviour class's rows (static registration); a later one replaces them.
    static void Register(std::string_view className, std::vector<MonsterStateRow> rows);
    /// Registers a state class's maker; a later one replaces it.
    static void RegisterState(std::string_view stateClass, MonsterStateMaker maker);
    /// The maker of a state class; null while the class is not registered.
    static MonsterStateMaker StateMaker(std::string_view stateClass);
};

/// Registers a behaviour class at start-up: `const MonsterBehaviourRegistration reg("XAction", &Make);`.
struct MonsterBehaviourRegistration {
    MonsterBehaviourRegistration(std::string_view className, MonsterBehaviourMaker maker)
    {
        MonsterBehaviourTable::Register(className, maker);
    }
};

/// The behaviour of a kind whose class is not there yet: it spawns, idles, takes hits (the shared hit
/// reaction) and dies (the shared death, rewards included).
class PlainMonsterAction : public MonsterAction {
public:
    void Monsterinit(engine::ClipPlayer* animation, Actor* pActor) override;
};
