#pragma once
// Which behaviour each monster kind gets: the class by name, its constructor arguments and the state the
// monster starts in. The kinds' classes register a maker under their class name; a class nobody
// registered yet gives the plain behaviour (Idle, Spawn, Damage, Die), so waves still play.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "combat/actions/MonsterAction.h"
#include "combat/actions/eAction.h"
#include "data/eMonster.h"

/// A projectile kind named in a behaviour's arguments (its eWeapon name).
struct MonsterWeapon {
    std::string name;
    bool operator==(const MonsterWeapon&) const = default;
};

/// One constructor argument: a tic or count, a fraction or speed, a clip name, a projectile, shot timings.
using MonsterArg = std::variant<int, float, std::string, MonsterWeapon, std::vector<int>>;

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
