// The bat, owl, archer and caster kinds.

#include "combat/kinds/FlyerKinds.h"

#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "combat/actions/PCActor.h"
#include "framework/VoUtil.h"

using namespace kindrow;
using E = eAction;

namespace {

/// The shot bone's position, else the monster's.
engine::Vector3 ShotPoint(const MonsterActor& monster)
{
    // An empty bone reference is allowed, so a model without one still fires, from its own
    // position.
    const engine::SceneObject* bone = monster.m_trArrowCrateBone.get();
    return bone != nullptr ? bone->transform().position() : monster.transform().position();
}

float AttackSpeed(const MonsterActor& monster)
{
    // Without monster data the speed is 0, so callers need no check of their own.
    return monster.m_MonsterData ? static_cast<float>(monster.m_MonsterData->AttackSpeed) : 0.0f;
}

}  // namespace

void ArcherAction::BindCallback(std::string_view callback, ActionState& state)
{
    // BindShot is tried only when the name matches. Another name, or a state BindShot refuses,
    // goes on to the base class, so its callbacks keep working.
    if (callback != "GetThrowInfo" || !BindShot(state, engine::Action<engine::Vector3>(this, &ArcherAction::GetThrowInfo))) {
        KindAction::BindCallback(callback, state);
    }
}

void ArcherAction::GetThrowInfo(engine::Vector3 vTarget)
{
    MonsterActor* archer = Monster();
    if (archer == nullptr) {
        return;
    }
    const engine::Vector3 from = ShotPoint(*archer);
    const engine::Vector3 level = GroundDirection(from, vTarget);
    // Set before either kind of shot is fired. For the Griffin it still holds the ground
    // direction, although that shot flies along a different line.
    archer->vThrowDirection = level;
    if (archer->m_eMonster == eMonster::Griffin) {
        // Keeps the height difference: from (0, 2, 0) to a target at (0, 0, 4) the line is about
        // (0, -0.45, 0.89), so the shot dips towards the target.
        const engine::Vector3 line = (vTarget - from).normalized();
        monsterstate::Shoot(eWeapon::NukeBlueOBJ, from, engine::Quaternion::LookRotation(line), line, *this, AttackSpeed(*archer));
        return;
    }
    // The right-hand factor applies first: the quarter turn tips the model's up axis onto its
    // forward axis, then LookRotation points that along the flight. Swapping the factors would
    // turn the arrow about the world's X axis instead.
    const engine::Quaternion rotation = engine::Quaternion::LookRotation(level) * engine::Quaternion::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f});
    monsterstate::Shoot(eWeapon::Arrow_Lit, from, rotation, level, *this, AttackSpeed(*archer));
}

void OneEyedWizardBossAction::BindCallback(std::string_view callback, ActionState& state)
{
    if (callback != "GetThrowInfo" ||
        !BindShot(state, engine::Action<engine::Vector3>(this, &OneEyedWizardBossAction::GetThrowInfo))) {
        KindAction::BindCallback(callback, state);
    }
}

void OneEyedWizardBossAction::GetThrowInfo(engine::Vector3 vTarget)
{
    MonsterActor* wizard = Monster();
    PCActor* hero = monsterstate::MainHero();
    // The circle is placed around the hero, so without one nothing is fired and vThrowDirection
    // stays as it was.
    if (wizard == nullptr || hero == nullptr) {
        return;
    }
    // A random turn of the forward vector gives the bearing from the hero. With a turn of 0 and a
    // distance of 3, a hero at (10, 0, 5) gets the circle at (10, 0, 8).
    const engine::Vector3 around = monsterstate::Turn(engine::Vector3::forward(), static_cast<float>(VoUtil::RandomRange(0, 360)));
    const engine::Vector3 at = hero->transform().position() + around * static_cast<float>(VoUtil::RandomRange(3, 4));
    // Measured from the circle's place, not from the wizard, so the stored throw direction need
    // not match the way from the wizard to its target.
    const engine::Vector3 direction = GroundDirection(at, vTarget);
    wizard->vThrowDirection = direction;
    monsterstate::Launch how;
    // Only the homing angle is set; the other launch settings stay as Launch gives them. The call
    // below also passes 0 where the archer and lich pass their AttackSpeed.
    how.homingAngle = 0.0f;
    // The pooled circle may be dropped again before this one's time is up: the switch-off checks the firing.
    monsterstate::SwitchOffLater(monsterstate::Shoot(eWeapon::FireCircle, at, engine::Quaternion::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}),
                                                     direction, *this, 0.0f, how),
                                 CircleSeconds);
}

void LichAction::BindCallback(std::string_view callback, ActionState& state)
{
    if (callback != "GetThrowInfo" || !BindShot(state, engine::Action<engine::Vector3>(this, &LichAction::GetThrowInfo))) {
        KindAction::BindCallback(callback, state);
    }
}

void LichAction::GetThrowInfo(engine::Vector3 vTarget)
{
    MonsterActor* lich = Monster();
    if (lich == nullptr) {
        return;
    }
    const engine::Vector3 from = ShotPoint(*lich);
    const engine::Vector3 direction = GroundDirection(from, vTarget);
    lich->vThrowDirection = direction;
    // Rotation and flight share one direction, without the extra quarter turn the archer's arrow
    // gets.
    monsterstate::Shoot(eWeapon::IceMissileOBJ, from, engine::Quaternion::LookRotation(direction), direction, *this, AttackSpeed(*lich));
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

/// The usual waking idle of these kinds (bThrowLine, bGuidLine and bRotate on, knock-back on).
MonsterStateRow Waking(eAction id, std::string clip, eAction eNext, Ids arr = {}, bool bCollsion = true, bool bGuidLine = true)
{
    // Both wait bounds are fixed at 0. The list is positional, so bGuidLine has to stay next to
    // last; only the bat boss's Spawn row switches it and bCollsion off.
    return {id, "IdleToWalkOrAttackAction", std::move(clip),
            {0.0f, 0.0f, eNext, -1.0f, true, 1.0f, bCollsion, std::move(arr), 0.2f, bGuidLine, true}};
}

// Unlike the field kinds' helper, this one fixes bMove to true and leaves only the following state
// to choose.
MonsterStateRow HitTo(eAction eNext) { return {E::Damage, "DamageAction", std::string("Damage"), {eNext, true, false}}; }

const KindRegistration<"OneEyedBatAction"> bat({
    PlainSpawn(E::Idle),
    Waking(E::Idle, "Idle", E::Walk),
    Bow(E::Attck, std::string("Attack"), 1.0f, 18, 1),
    Die(),
    HitTo(E::Idle),
    Chase(E::Walk, "Walk", E::Attck, 10.0f),
});

// Attck and Attck2 play the same clip but are a Bow and a Stab; separate ids let the idle list
// both. Spawn reuses the waking idle's action and leads to Walk.
const KindRegistration<"OneEyedBatBossAction"> batBoss({
    Waking(E::Spawn, "Spawn", E::Walk, {}, false, false),
    Waking(E::Idle, "Idle", E::Attck, {E::Attck2, E::Attck}),
    Bow(E::Attck, std::string("Attack"), 1.0f, 30, 1),
    Die(),
    HitTo(E::Idle),
    Walk(),
    Stab(E::Attck2, std::string("Attack"), 1.0f, 0.533f, 0.876f, 4.0f, 90.0f, 0, E::Idle),
});

// The round is Idle, Walk, Attck and back to Idle, with the circling flight standing in the Walk
// state.
const KindRegistration<"BattleOwlWhiteAction"> owl({
    Waking(E::Idle, "Idle", E::Walk),
    Die(),
    HitTo(E::None),
    {E::Walk, "NowPositonToCircleMoveAction", std::string("Fly"), {E::Attck, 3.0f, 1.0f}},
    // The clip's events switch the owl's own hit volume.
    {E::Attck, "LocalAction", std::string("Attack"), {E::Idle}},
});

// The callback name must match the string compared in BindCallback, and the class argument must
// stay ArcherAction, since the handler is a member of that class.
const KindRegistration<"ArcherAction", ArcherAction> archer({
    Waking(E::Idle, "Idle", E::Attck),
    Die(),
    HitTo(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack"), 1.0f, 35, 1, std::vector<int>{}, true, "GetThrowInfo"),
});

// The idle lists both attacks: Attck goes through GetThrowInfo and drops a fire circle near the
// hero, while Attck2 summons.
const KindRegistration<"OneEyedWizardBossAction", OneEyedWizardBossAction> wizard({
    Waking(E::Idle, "Idle", E::Attck2, {E::Attck, E::Attck2}),
    Die(),
    HitTo(E::Walk),
    Walk(),
    Summons(E::Attck2, "Summon", 0.86f, 1.33f, 1.33f, E::Idle, {}, 2),
    Bow(E::Attck, std::string("Attack2"), 1.0f, 45, 4, std::vector<int>{}, true, "GetThrowInfo"),
});

// Shaped like the archer's table; the ice missile comes from LichAction's own GetThrowInfo,
// reached by the same callback name.
const KindRegistration<"LichAction", LichAction> lich({
    Waking(E::Idle, "Idle", E::Attck),
    Die(),
    HitTo(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack"), 1.0f, 20, 1, std::vector<int>{}, true, "GetThrowInfo"),
});

// The attack row names no callback, so this kind registers without a class of its own.
const KindRegistration<"Mage_HealerAction"> healer({
    Waking(E::Idle, "Idle", E::Attck),
    Die(),
    HitTo(E::None),
    Walk(),
    {E::Attck, "HealerAction", std::string("Attack"), {E::None}},
});

// This Bow names no callback either, unlike the archer's, wizard's and lich's, so the table needs
// no GetThrowInfo handler. The idle lists both the Bow and the summon.
const KindRegistration<"WraithMageRedBossAction"> wraithMage({
    Waking(E::Idle, "Idle", E::Attck, {E::Attck, E::Attck2}),
    Die(),
    HitTo(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack2"), 2.0f, 38, 10),
    Summons(E::Attck2, "SpellCast", 1.0f, 1.5f, 1.5f, E::Idle, {}, 3),
});

}  // namespace
