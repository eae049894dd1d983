/*
 * Registers the state rows of six siege engines and supplies the two volleys of the siege boss.
 * The rows name a shot callback as text, BindCallback turns that name into a bound member
 * function, and whatever it does not bind goes on to the base class. Both volleys start with
 * AimAt, which fills an Aim from the monster's bone and data, then take shots from the kit and
 * fire them in randomly turned directions. The other kinds consist of rows alone, built by small
 * helpers so that mobile and stationary engines share the same attacks.
 */
#include "combat/kinds/SiegeEngines.h"

#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "engine/core/SceneObject.h"
#include "framework/VoUtil.h"

using engine::Vector3;
using namespace kindrow;
using E = eAction;

namespace {

struct Aim {
    Vector3 from;
    Vector3 direction;
    engine::Quaternion rotation;
    float speed = 0.0f;
};

/// Origin at the shot bone, the ground direction to the target kept as the throw direction.
bool AimAt(MonsterActor* monster, Vector3 vTarget, Aim& aim)
{
    // The data is needed for the speed below. A false return leaves both the Aim and the monster's
    // throw direction unchanged, so callers must stop there.
    if (monster == nullptr || !monster->m_MonsterData) {
        return false;
    }
    const engine::SceneObject* bone = monster->m_trArrowCrateBone.get();
    aim.from = bone != nullptr ? bone->transform().position() : monster->transform().position();
    aim.direction = GroundDirection(aim.from, vTarget);
    // The monster keeps the unturned direction. The callbacks turn a copy for each shot, so the
    // random spread never reaches this field.
    monster->vThrowDirection = aim.direction;
    aim.rotation = engine::Quaternion::LookRotation(aim.direction);
    aim.speed = static_cast<float>(monster->m_MonsterData->AttackSpeed);
    return true;
}

float Degrees(int low, int high) { return static_cast<float>(VoUtil::RandomRange(low, high)); }

}  // namespace

void BossSiegeEngineAction::BindCallback(std::string_view callback, ActionState& state)
{
    bool bound = false;
    if (callback == "GetThrowInfo1") {
        bound = BindShot(state, engine::Action<Vector3>(this, &BossSiegeEngineAction::GetThrowInfo1));
    } else if (callback == "GetThrowInfo2") {
        bound = BindShot(state, engine::Action<Vector3>(this, &BossSiegeEngineAction::GetThrowInfo2));
    }
    // The flag is still false for an unknown name and also when BindShot declines, so both cases
    // reach the base class.
    if (!bound) {
        KindAction::BindCallback(callback, state);
    }
}

void BossSiegeEngineAction::GetThrowInfo1(Vector3 vTarget)
{
    Aim aim;
    if (!AimAt(Monster(), vTarget, aim)) {
        return;
    }
    // This is the full distance, height included, although the throw direction itself runs along
    // the ground.
    const float distance = (aim.from - vTarget).magnitude();
    for (int i = 0; i < 15; ++i) {
        const Vector3 direction = monsterstate::Turn(aim.direction, Degrees(-90, 90));
        WeaponActor* shot = monsterstate::Take(eWeapon::ParabolaNukeBlueOBJ);
        if (shot == nullptr) {
            // A shot that cannot be had is skipped and the rest of the volley still flies, with
            // fewer nukes.
            continue;
        }
        // Each nuke draws its own factor, so the landings are spread in depth as well as in angle.
        // At distance 10 and speed 5 the flight lasts from 0.8 to 3 s. The test keeps a zero speed
        // out of the division.
        const float flight = aim.speed > 0.0f ? distance * VoUtil::RandomRange(0.4f, 1.5f) / aim.speed : 0.0f;
        shot->SetFlyTime(flight, aim.from.y, 3.0f);
        monsterstate::Fire(*shot, aim.from, aim.rotation, direction, *this, aim.speed);
    }
}

void BossSiegeEngineAction::GetThrowInfo2(Vector3 vTarget)
{
    Aim aim;
    if (!AimAt(Monster(), vTarget, aim)) {
        return;
    }
    const Vector3 direction = monsterstate::Turn(aim.direction, Degrees(-70, 70));
    if (WeaponActor* shot = monsterstate::Take(eWeapon::GrenadeBlueOBJ)) {
        // The grenade flies at four fifths of the attack speed: 10 becomes 8. Only its direction
        // is turned; the rotation still faces the target.
        monsterstate::Fire(*shot, aim.from, aim.rotation, direction, *this, aim.speed * 0.8f);
    }
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

/// The engines' waking idle; a stationary engine's Walk is a second one.
MonsterStateRow EngineIdle(eAction id, float fMaxCheckLen = -1.0f)
{
    MonsterStateRow row = Wake(id, "Idle", E::Attck);
    // This overwrites the fourth parameter and does not append one, so the row from Wake must
    // already hold at least four.
    row.params[3] = fMaxCheckLen;
    return row;
}

/// A hit holds the engine in Damage; a stationary one is not pushed.
MonsterStateRow EngineDamage(bool bMove) { return {E::Damage, "DamageAction", std::string("Damage"), {E::None, bMove, false}}; }

MonsterStateRow Nuke() { return Bow(E::Attck, std::string("Attack"), 1.0f, 30, 1); }

MonsterStateRow Grenades() { return Bow(E::Attck, std::string("Attack2"), 1.0f, 20, 1, std::vector<int>{20, 20, 20, 20}); }

const KindRegistration<"OneShotSiegeEngineAction"> oneShot({
    EngineIdle(E::Idle), Die(), EngineDamage(true), Walk(), Nuke(),
});

// With no walking row here, the Walk id still resolves, but to an idle that stays in place.
const KindRegistration<"StopSiegeEngineAction"> stopEngine({
    EngineIdle(E::Idle), EngineIdle(E::Walk), Die(), EngineDamage(false), Nuke(),
});

const KindRegistration<"MultiShotSiegeEngineAction"> multiShot({
    EngineIdle(E::Idle), Die(), EngineDamage(true), Walk(), Grenades(),
});

const KindRegistration<"StopMultiShotSiegeEngineAction"> stopMultiShot({
    EngineIdle(E::Idle, 18.0f), EngineIdle(E::Walk, 18.0f), Die(), EngineDamage(false), Grenades(),
});

// Must stay above the two boss tables: objects at namespace scope in one file are initialised from
// top to bottom, and both tables copy this list while they are built.
const Ids BossChoices{E::Walk, E::Attck2, E::Attck, E::Attck2, E::Attck, E::Attck2, E::Attck};

// The callback names must match the strings in BindCallback. The empty list only fills the place
// before them, and the round brackets in (23, 1) make 23 entries of 1, where braces would make two
// entries.
const KindRegistration<"BossSiegeEngineAction", BossSiegeEngineAction> siegeBoss({
    BossIdle(BossChoices),
    Die(),
    EngineDamage(true),
    Walk(),
    Bow(E::Attck, std::string("Attack"), 1.0f, 30, 1, std::vector<int>{}, true, "GetThrowInfo1"),
    Bow(E::Attck2, std::string("Attack2"), 1.0f, 20, 1, std::vector<int>(23, 1), true, "GetThrowInfo2"),
});

const KindRegistration<"Chapter3SiegeEngineBossAction"> chapter3SiegeBoss({
    BossIdle(BossChoices),
    Die(),
    EngineDamage(true),
    Walk(),
    Bow(E::Attck, std::string("Attack"), 1.25f, 30, 1),
    Bow(E::Attck2, std::string("Attack2"), 1.25f, 20, 1, std::vector<int>(31, 2)),
});

}  // namespace
